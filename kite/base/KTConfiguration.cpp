/*
 * Keeps a single process-wide dictionary of engine and GPU facts. init seeds it with the version
 * and build flags. gatherGPUInfo issues GL queries, so it needs a current context; it adds driver
 * strings, limits and extension support, and must run before checkForGLExtension can report
 * anything true. The typed getters read any key, converting from the stored object's type or
 * falling back to the caller's default.
 */
#include "kite/base/KTConfiguration.h"

#include "kite/base/KTBool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTString.h"
#include "kite/base/KTVersion.h"
#include "kite/platform/KTGL.h"

#include <cstring>

namespace kite {

namespace {

KTConfiguration* s_sharedConfiguration = nullptr;

const char* glString(GLenum name) {
    // glGetString may return null; the empty string keeps KTString::create from receiving null.
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

} // namespace

KTConfiguration* KTConfiguration::sharedConfiguration() {
    if (!s_sharedConfiguration) {
        // Created and initialised on the first call. purgeConfiguration releases it and clears the
        // pointer, so the next call builds a fresh one.
        s_sharedConfiguration = new KTConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void KTConfiguration::purgeConfiguration() {
    KT_SAFE_RELEASE_NULL(s_sharedConfiguration);
}

KTConfiguration::KTConfiguration() = default;

KTConfiguration::~KTConfiguration() {
    KT_SAFE_RELEASE(m_valueDict);
}

bool KTConfiguration::init() {
    m_valueDict = new KTDictionary();
    m_valueDict->setObject(KTString::create(kiteVersion()), "kite.version");
    m_valueDict->setObject(KTBool::create(false), "kite.compiled_with_profiler");
    m_valueDict->setObject(KTBool::create(true), "kite.compiled_with_gl_state_cache");
    return true;
}

void KTConfiguration::gatherGPUInfo() {
    m_valueDict->setObject(KTString::create(glString(GL_VENDOR)), "gl.vendor");
    m_valueDict->setObject(KTString::create(glString(GL_RENDERER)), "gl.renderer");
    m_valueDict->setObject(KTString::create(glString(GL_VERSION)), "gl.version");

    // Keeps GL's own string pointer rather than a copy. It is null until this runs, which makes
    // every extension check false.
    m_glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    m_valueDict->setObject(KTInteger::create(m_maxTextureSize), "gl.max_texture_size");

    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_maxTextureUnits);
    m_valueDict->setObject(KTInteger::create(m_maxTextureUnits), "gl.max_texture_units");

    // The sample limit is an extension constant: asking a driver without the
    // extension leaves GL_INVALID_ENUM queued, which the next caller checking
    // glGetError (texture loading) would take for its own failure.
    m_maxSamplesAllowed = 0;
    if (checkForGLExtension("GL_APPLE_framebuffer_multisample") ||
        checkForGLExtension("GL_EXT_multisampled_render_to_texture") ||
        checkForGLExtension("GL_ANGLE_framebuffer_multisample")) {
        glGetIntegerv(GL_MAX_SAMPLES_APPLE, &m_maxSamplesAllowed);
    }
    m_valueDict->setObject(KTInteger::create(m_maxSamplesAllowed), "gl.max_samples_allowed");

    m_supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_valueDict->setObject(KTBool::create(m_supportsPVRTC), "gl.supports_PVRTC");

    // Recorded as supported without a query.
    m_supportsNPOT = true;
    m_valueDict->setObject(KTBool::create(m_supportsNPOT), "gl.supports_NPOT");

    m_supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_valueDict->setObject(KTBool::create(m_supportsBGRA8888), "gl.supports_BGRA8888");

    m_supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_valueDict->setObject(KTBool::create(m_supportsDiscardFramebuffer),
                           "gl.supports_discard_framebuffer");

    // The substring matches any extension whose name contains it, whatever its vendor prefix.
    m_supportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_valueDict->setObject(KTBool::create(m_supportsShareableVAO),
                           "gl.supports_vertex_array_object");

    // Leave no error of the probe behind for the next caller to find.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool KTConfiguration::checkForGLExtension(const char* name) const {
    // Plain substring search over the whole extension list; a null name or no list gives false.
    return m_glExtensions && name && std::strstr(m_glExtensions, name) != nullptr;
}

KTObject* KTConfiguration::getObject(const char* key) const {
    if (!key || !m_valueDict)
        return nullptr;
    return m_valueDict->objectForKey(key);
}

void KTConfiguration::setObject(const char* key, KTObject* value) {
    if (!key || !m_valueDict)
        return;
    // A null value removes the key, so setObject doubles as delete.
    if (value)
        m_valueDict->setObject(value, key);
    else
        m_valueDict->removeObjectForKey(key);
}

const char* KTConfiguration::getCString(const char* key, const char* defaultValue) const {
    // Only a KTString value counts; a number or flag under the key yields the default.
    if (auto* s = dynamic_cast<KTString*>(getObject(key)))
        return s->getCString();
    return defaultValue;
}

bool KTConfiguration::getBool(const char* key, bool defaultValue) const {
    // A KTString value is accepted too and read through its boolValue.
    KTObject* value = getObject(key);
    if (auto* b = dynamic_cast<KTBool*>(value))
        return b->getValue();
    if (auto* s = dynamic_cast<KTString*>(value))
        return s->boolValue();
    return defaultValue;
}

double KTConfiguration::getNumber(const char* key, double defaultValue) const {
    // Tried as double, then integer, then string: gl.max_texture_size, stored as an integer, comes
    // back widened to double.
    KTObject* value = getObject(key);
    if (auto* d = dynamic_cast<KTDouble*>(value))
        return d->getValue();
    if (auto* i = dynamic_cast<KTInteger*>(value))
        return i->getValue();
    if (auto* s = dynamic_cast<KTString*>(value))
        return s->doubleValue();
    return defaultValue;
}

} // namespace kite
