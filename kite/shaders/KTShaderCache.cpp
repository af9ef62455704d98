/*
 * Builds the nine built-in shader programs once, on the first sharedShaderCache call, and keeps
 * them, together with any added programs, in a dictionary by string key. The enum gives each
 * built-in a number; loadDefaultShader uses that number to pick its source pair and attribute
 * bindings, and kKeys maps it to its key, so the enum and kKeys must stay in the same order. Each
 * build runs init, attribute binding, link and updateUniforms in that order. The two programs that
 * read only built-in uniforms are marked batchable for the renderer.
 */
#include "kite/shaders/KTShaderCache.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTShaders.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

namespace {

// Created by sharedShaderCache and released by purgeSharedShaderCache, which nulls it so the next
// call builds every program again and needs a current GL context again.
KTShaderCache* s_sharedShaderCache = nullptr;

enum {
    kShaderType_PositionTextureColor,
    kShaderType_PositionTextureColorAlphaTest,
    kShaderType_PositionColor,
    kShaderType_PositionTexture,
    kShaderType_PositionTexture_uColor,
    kShaderType_PositionTextureA8Color,
    kShaderType_Position_uColor,
    kShaderType_PositionLengthTexureColor,
    kShaderType_ControlSwitch,
    kShaderType_MAX,
};

const char* const kKeys[kShaderType_MAX] = {
    kKTShader_PositionTextureColor,   kKTShader_PositionTextureColorAlphaTest,
    kKTShader_PositionColor,          kKTShader_PositionTexture,
    kKTShader_PositionTexture_uColor, kKTShader_PositionTextureA8Color,
    kKTShader_Position_uColor,        kKTShader_PositionLengthTextureColor,
    kKTShader_ControlSwitch,
};

} // namespace

KTShaderCache::KTShaderCache() = default;

KTShaderCache::~KTShaderCache() {
    KT_SAFE_RELEASE(m_programs);
}

KTShaderCache* KTShaderCache::sharedShaderCache() {
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new KTShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void KTShaderCache::purgeSharedShaderCache() {
    KT_SAFE_RELEASE_NULL(s_sharedShaderCache);
}

bool KTShaderCache::init() {
    m_programs = new KTDictionary();
    loadDefaultShaders();
    return true;
}

void KTShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kShaderType_MAX; ++type) {
        // Each program starts with the reference from new; release drops it in both cases, and a
        // stored program stays held by the dictionary, which retains it on setObject.
        KTGLProgram* program = new KTGLProgram();
        if (loadDefaultShader(program, type))
            m_programs->setObject(program, kKeys[type]);
        else
            KTLogError("ERROR: built-in shader program %s could not be built", kKeys[type]);
        program->release();
    }
    // The colour-uniform program draws as the vertex-colour one with the colour in the vertices.
    KTGLProgram* uColor = programForKey(kKTShader_PositionTexture_uColor);
    if (uColor)
        uColor->setVertexColorTwin(programForKey(kKTShader_PositionTextureColor));
}

bool KTShaderCache::loadDefaultShader(KTGLProgram* p, int type) {
    const char* vert = nullptr;
    const char* frag = nullptr;
    // Several types share vertex text: AlphaTest and ControlSwitch name the PositionTextureColor
    // vertex shader directly, and A8Color reaches the same text through an alias.
    switch (type) {
        case kShaderType_PositionTextureColor:
            vert = ktPositionTextureColor_vert;
            frag = ktPositionTextureColor_frag;
            break;
        case kShaderType_PositionTextureColorAlphaTest:
            vert = ktPositionTextureColor_vert;
            frag = ktPositionTextureColorAlphaTest_frag;
            break;
        case kShaderType_PositionColor:
            vert = ktPositionColor_vert;
            frag = ktPositionColor_frag;
            break;
        case kShaderType_PositionTexture:
            vert = ktPositionTexture_vert;
            frag = ktPositionTexture_frag;
            break;
        case kShaderType_PositionTexture_uColor:
            vert = ktPositionTexture_uColor_vert;
            frag = ktPositionTexture_uColor_frag;
            break;
        case kShaderType_PositionTextureA8Color:
            vert = ktPositionTextureA8Color_vert;
            frag = ktPositionTextureA8Color_frag;
            break;
        case kShaderType_Position_uColor:
            vert = ktPosition_uColor_vert;
            frag = ktPosition_uColor_frag;
            break;
        case kShaderType_PositionLengthTexureColor:
            vert = ktPositionColorLengthTexture_vert;
            frag = ktPositionColorLengthTexture_frag;
            break;
        case kShaderType_ControlSwitch:
            vert = ktPositionTextureColor_vert;
            frag = ktControlSwitch_frag;
            break;
        default:
            // An unknown type builds nothing and reports failure, which loadDefaultShaders logs.
            return false;
    }
    if (!p->initWithVertexShaderByteArray(vert, frag))
        return false;

    // Each attribute name is bound to the fixed index that the vertex-attribute enables use, and
    // this happens before link so the bindings are in place when the program links.
    switch (type) {
        case kShaderType_PositionColor:
            p->addAttribute(kKTAttributeNamePosition, kKTVertexAttrib_Position);
            p->addAttribute(kKTAttributeNameColor, kKTVertexAttrib_Color);
            break;
        case kShaderType_PositionTexture:
        case kShaderType_PositionTexture_uColor:
            p->addAttribute(kKTAttributeNamePosition, kKTVertexAttrib_Position);
            p->addAttribute(kKTAttributeNameTexCoord, kKTVertexAttrib_TexCoords);
            break;
        case kShaderType_Position_uColor:
            // The drawing primitives feed positions at index 0; both names are
            // bound so the stage's own attribute name lands there.
            p->addAttribute("aVertex", kKTVertexAttrib_Position);
            p->addAttribute(kKTAttributeNamePosition, kKTVertexAttrib_Position);
            break;
        case kShaderType_PositionLengthTexureColor:
            p->addAttribute(kKTAttributeNamePosition, kKTVertexAttrib_Position);
            p->addAttribute(kKTAttributeNameTexCoord, kKTVertexAttrib_TexCoords);
            // a_texcoord, the name the length vertex shader itself declares, is bound alongside
            // the standard texture-coordinate name at the same index.
            p->addAttribute("a_texcoord", kKTVertexAttrib_TexCoords);
            p->addAttribute(kKTAttributeNameColor, kKTVertexAttrib_Color);
            break;
        // Covers PositionTextureColor, its alpha-test variant, A8Color and ControlSwitch, which
        // all use the same vertex shader with position, colour and texture coordinates.
        default:
            p->addAttribute(kKTAttributeNamePosition, kKTVertexAttrib_Position);
            p->addAttribute(kKTAttributeNameColor, kKTVertexAttrib_Color);
            p->addAttribute(kKTAttributeNameTexCoord, kKTVertexAttrib_TexCoords);
            break;
    }
    if (!p->link())
        return false;
    // updateUniforms follows link, since uniform locations exist only in a linked program.
    p->updateUniforms();
    // These two read only the built-ins: nodes drawn with them share the renderer's batch.
    p->setBatchable(type == kShaderType_PositionTextureColor ||
                    type == kShaderType_PositionTextureA8Color);
    return true;
}

KTGLProgram* KTShaderCache::programForKey(const char* key) {
    // A null key, or a cache that has not been through init, gives null instead of a lookup.
    if (!key || !m_programs)
        return nullptr;
    return static_cast<KTGLProgram*>(m_programs->objectForKey(key));
}

void KTShaderCache::addProgram(KTGLProgram* program, const char* key) {
    // A null program or key is ignored; otherwise the dictionary replaces any entry under that
    // key, which is also how a built-in can be overridden.
    if (!program || !key)
        return;
    m_programs->setObject(program, key);
}

} // namespace kite
