#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;

// Process-wide engine settings ("kite." keys) and the capabilities of the GL
// implementation ("gl." keys, filled by gatherGPUInfo with a current context).
class KTConfiguration : public KTObject {
public:
    static KTConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    KTConfiguration();
    ~KTConfiguration() override;

    bool init();

    // Reads the GL strings, limits and extensions. Needs a current context.
    void gatherGPUInfo();

    // Plain substring search in the extension list; false before the probe.
    bool checkForGLExtension(const char* name) const;

    int getMaxTextureSize() const { return m_maxTextureSize; }
    int getMaxTextureUnits() const { return m_maxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_maxSamplesAllowed; }
    bool supportsNPOT() const { return m_supportsNPOT; }
    bool supportsPVRTC() const { return m_supportsPVRTC; }
    bool supportsBGRA8888() const { return m_supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_supportsShareableVAO; }

    // Typed look-ups with a default for absent keys and values of another type.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    bool getBool(const char* key, bool defaultValue = false) const;
    double getNumber(const char* key, double defaultValue = 0.0) const;

    // The stored value or null.
    KTObject* getObject(const char* key) const;
    // Stores (retains) a value, replacing an earlier one of the same key.
    void setObject(const char* key, KTObject* value);

private:
    int m_maxTextureSize = 0;
    bool m_supportsPVRTC = false;
    bool m_supportsNPOT = false;
    bool m_supportsBGRA8888 = false;
    bool m_supportsDiscardFramebuffer = false;
    bool m_supportsShareableVAO = false;
    int m_maxSamplesAllowed = 0;
    int m_maxTextureUnits = 0;
    const char* m_glExtensions = nullptr;
    KTDictionary* m_valueDict = nullptr;
};

} // namespace kite
