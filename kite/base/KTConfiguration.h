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

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    // Typed look-ups with a default for absent keys and values of another type.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    bool getBool(const char* key, bool defaultValue = false) const;
    double getNumber(const char* key, double defaultValue = 0.0) const;

    // The stored value or null.
    KTObject* getObject(const char* key) const;
    // Stores (retains) a value, replacing an earlier one of the same key.
    void setObject(const char* key, KTObject* value);

private:
    int m_nMaxTextureSize = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    const char* m_pGlExtensions = nullptr;
    KTDictionary* m_pValueDict = nullptr;
};

} // namespace kite
