#include "kite/particles/KTParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTString.h"
#include "kite/particles/KTParticleBatchNode.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTImage.h"
#include "kite/support/ZipUtils.h"
#include "kite/support/base64.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// One uniform value in [-1, 1] from the process-wide generator.
inline float randomMinus1To1() {
    return 2.0f * (static_cast<float>(rand()) * 4.656613e-10f) - 1.0f;
}

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegreesNegated = -57.29578f;

const char* text(KTDictionary* dict, const char* key) {
    const KTString* value = dict->valueForKey(key);
    return value ? value->getCString() : "";
}
float floatOf(KTDictionary* dict, const char* key) {
    const KTString* value = dict->valueForKey(key);
    return value ? value->floatValue() : 0.0f;
}
int intOf(KTDictionary* dict, const char* key) {
    const KTString* value = dict->valueForKey(key);
    return value ? value->intValue() : 0;
}
bool boolOf(KTDictionary* dict, const char* key) {
    const KTString* value = dict->valueForKey(key);
    return value && value->boolValue();
}
ktColor4F colorOf(KTDictionary* dict, const char* prefix) {
    std::string p = prefix;
    return ktColor4F{floatOf(dict, (p + "Red").c_str()), floatOf(dict, (p + "Green").c_str()),
                     floatOf(dict, (p + "Blue").c_str()), floatOf(dict, (p + "Alpha").c_str())};
}

} // namespace

KTParticleSystem::KTParticleSystem() = default;

KTParticleSystem::~KTParticleSystem() {
    free(m_pParticles);
    m_pParticles = nullptr;
    if (m_pTexture)
        m_pTexture->release();
}

bool KTParticleSystem::init() {
    return initWithTotalParticles(kKTParticleDefaultCapacity);
}

bool KTParticleSystem::initWithFile(const char* plistFile) {
    if (!plistFile)
        return false;
    m_sPlistFile = KTFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    KTDictionary* dict = KTDictionary::createWithContentsOfFileNoAutorelease(m_sPlistFile.c_str());
    if (!dict) {
        KTLog("particle file %s could not be read", plistFile);
        return false;
    }
    // The texture folder comes from the name as given, not from the full path.
    std::string name = plistFile;
    size_t slash = name.rfind('/');
    std::string folder = slash != std::string::npos ? name.substr(0, slash + 1) : std::string();
    bool ok = initWithDictionary(dict, folder.c_str());
    if (!ok)
        KTLog("particle file %s could not be loaded", plistFile);
    dict->release();
    return ok;
}

bool KTParticleSystem::initWithDictionary(KTDictionary* dict, const char* dirname) {
    if (!dict)
        return false;
    int maxParticles = intOf(dict, "maxParticles");
    if (maxParticles < 0 || static_cast<unsigned int>(maxParticles) > kMaxParticles) {
        KTLog("particle file asks for %d particles; 0 to %u are allowed", maxParticles,
              kMaxParticles);
        return false;
    }
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles)))
        return false;

    m_fAngle = floatOf(dict, "angle");
    m_fAngleVar = floatOf(dict, "angleVariance");
    m_fDuration = floatOf(dict, "duration");
    m_tBlendFunc.src = static_cast<uint32_t>(intOf(dict, "blendFuncSource"));
    m_tBlendFunc.dst = static_cast<uint32_t>(intOf(dict, "blendFuncDestination"));
    m_tStartColor = colorOf(dict, "startColor");
    m_tStartColorVar = colorOf(dict, "startColorVariance");
    m_tEndColor = colorOf(dict, "finishColor");
    m_tEndColorVar = colorOf(dict, "finishColorVariance");
    m_fStartSize = floatOf(dict, "startParticleSize");
    m_fStartSizeVar = floatOf(dict, "startParticleSizeVariance");
    m_fEndSize = floatOf(dict, "finishParticleSize");
    m_fEndSizeVar = floatOf(dict, "finishParticleSizeVariance");
    setPosition(KTPoint(floatOf(dict, "sourcePositionx"), floatOf(dict, "sourcePositiony")));
    m_tPosVar =
        KTPoint(floatOf(dict, "sourcePositionVariancex"), floatOf(dict, "sourcePositionVariancey"));
    m_fStartSpin = floatOf(dict, "rotationStart");
    m_fStartSpinVar = floatOf(dict, "rotationStartVariance");
    m_fEndSpin = floatOf(dict, "rotationEnd");
    m_fEndSpinVar = floatOf(dict, "rotationEndVariance");
    m_nEmitterMode = intOf(dict, "emitterType");

    if (m_nEmitterMode == kKTParticleModeGravity) {
        m_tGravity = KTPoint(floatOf(dict, "gravityx"), floatOf(dict, "gravityy"));
        m_fSpeed = floatOf(dict, "speed");
        m_fSpeedVar = floatOf(dict, "speedVariance");
        m_fRadialAccel = floatOf(dict, "radialAcceleration");
        m_fRadialAccelVar = floatOf(dict, "radialAccelVariance");
        m_fTangentialAccel = floatOf(dict, "tangentialAcceleration");
        m_fTangentialAccelVar = floatOf(dict, "tangentialAccelVariance");
        m_bRotationIsDir = boolOf(dict, "rotationIsDir");
    } else if (m_nEmitterMode == kKTParticleModeRadius) {
        m_fStartRadius = floatOf(dict, "maxRadius");
        m_fStartRadiusVar = floatOf(dict, "maxRadiusVariance");
        m_fEndRadius = floatOf(dict, "minRadius");
        m_fEndRadiusVar = 0;
        m_fRotatePerSecond = floatOf(dict, "rotatePerSecond");
        m_fRotatePerSecondVar = floatOf(dict, "rotatePerSecondVariance");
    } else {
        KTLog("particle file has unknown emitter type %d", m_nEmitterMode);
        return false;
    }

    m_fLife = floatOf(dict, "particleLifespan");
    m_fLifeVar = floatOf(dict, "particleLifespanVariance");
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // A batched system draws with its batch node's texture.
    if (m_pBatchNode)
        return true;
    m_bOpacityModifyRGB = false;
    return loadTextureFromDictionary(dict, dirname);
}

bool KTParticleSystem::loadTextureFromDictionary(KTDictionary* dict, const char* dirname) {
    std::string name = text(dict, "textureFileName");
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        std::string folder = name.substr(0, slash + 1);
        if (dirname && folder != dirname)
            name = std::string(dirname) + name.substr(slash + 1);
    } else if (dirname) {
        name = std::string(dirname) + name;
    }

    const char* fileName = text(dict, "textureFileName");
    if (*fileName) {
        KTFileUtils* files = KTFileUtils::sharedFileUtils();
        bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(name.c_str());
        files->setPopupNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    const char* data = text(dict, "textureImageData");
    if (!*data) {
        if (*fileName) {
            KTLog("particle texture %s not found and no image data embedded", name.c_str());
            return false;
        }
        return true;
    }

    unsigned char* decoded = nullptr;
    int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(data),
                                     static_cast<unsigned int>(strlen(data)), &decoded);
    if (!decoded) {
        KTLog("particle image data is not base64");
        return false;
    }
    unsigned char* inflated = nullptr;
    int inflatedLength =
        ZipUtils::ktInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
    delete[] decoded;
    if (!inflated) {
        KTLog("particle image data does not inflate");
        return false;
    }
    KTImage* image = new KTImage();
    bool ok = image->initWithImageData(inflated, inflatedLength, KTImage::kFmtUnKnown, 0, 0, 8);
    free(inflated);
    if (!ok) {
        KTLog("particle image data is not an image");
        image->release();
        return false;
    }
    // Cached under the texture's name; with no file name there is nothing to share it under,
    // and the cache hands the texture to us instead.
    const char* key = (name.empty() || name.back() == '/') ? nullptr : name.c_str();
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addUIImage(image, key);
    image->release();
    if (!texture || texture->getName() == 0) {
        KTLog("particle image data gives no texture");
        if (texture && !key)
            texture->release();
        return false;
    }
    setTexture(texture);
    if (!key)
        texture->release();
    return true;
}

bool KTParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles > kMaxParticles) {
        KTLog("particle system of %u particles refused, more than %u", numberOfParticles,
              kMaxParticles);
        return false;
    }
    m_uTotalParticles = numberOfParticles;
    free(m_pParticles);
    m_pParticles = static_cast<sKTParticle*>(
        calloc(numberOfParticles ? numberOfParticles : 1, sizeof(sKTParticle)));
    if (!m_pParticles) {
        KTLog("particle system: not enough memory for %u particles", numberOfParticles);
        return false;
    }
    m_uAllocatedParticles = numberOfParticles;
    if (m_pBatchNode) {
        for (unsigned int i = 0; i < m_uTotalParticles; i++)
            m_pParticles[i].atlasIndex = i;
    }
    m_bIsActive = true;
    m_tBlendFunc = ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_ePositionType = kKTPositionTypeFree;
    m_nEmitterMode = kKTParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    m_bTransformSystemDirty = false;
    scheduleUpdateWithPriority(1);
    return true;
}

bool KTParticleSystem::addParticle() {
    if (isFull())
        return false;
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

bool KTParticleSystem::isFull() {
    return m_uParticleCount == m_uTotalParticles;
}

void KTParticleSystem::initParticle(sKTParticle* p) {
    p->timeToLive = m_fLife + m_fLifeVar * randomMinus1To1();
    if (p->timeToLive < 0)
        p->timeToLive = 0;

    p->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    p->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    ktColor4F start;
    start.r = clampf(m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1(), 0, 1);
    start.g = clampf(m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1(), 0, 1);
    start.b = clampf(m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1(), 0, 1);
    start.a = clampf(m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1(), 0, 1);
    ktColor4F end;
    end.r = clampf(m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1(), 0, 1);
    end.g = clampf(m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1(), 0, 1);
    end.b = clampf(m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1(), 0, 1);
    end.a = clampf(m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1(), 0, 1);
    p->color = start;
    p->deltaColor.r = (end.r - start.r) / p->timeToLive;
    p->deltaColor.g = (end.g - start.g) / p->timeToLive;
    p->deltaColor.b = (end.b - start.b) / p->timeToLive;
    p->deltaColor.a = (end.a - start.a) / p->timeToLive;

    float startSize = m_fStartSize + m_fStartSizeVar * randomMinus1To1();
    if (startSize < 0)
        startSize = 0;
    p->size = startSize;
    if (m_fEndSize == kKTParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        float endSize = m_fEndSize + m_fEndSizeVar * randomMinus1To1();
        if (endSize < 0)
            endSize = 0;
        p->deltaSize = (endSize - startSize) / p->timeToLive;
    }

    float startSpin = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    float endSpin = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / p->timeToLive;

    if (m_ePositionType == kKTPositionTypeFree)
        p->startPos = convertToWorldSpace(KTPointZero);
    else if (m_ePositionType == kKTPositionTypeRelative)
        p->startPos = m_position;

    float a = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kDegreesToRadians;

    if (m_nEmitterMode == kKTParticleModeGravity) {
        KTPoint v(cosf(a), sinf(a));
        float s = m_fSpeed + m_fSpeedVar * randomMinus1To1();
        p->modeA.dir = v * s;
        p->modeA.radialAccel = m_fRadialAccel + m_fRadialAccelVar * randomMinus1To1();
        p->modeA.tangentialAccel = m_fTangentialAccel + m_fTangentialAccelVar * randomMinus1To1();
        if (m_bRotationIsDir)
            p->rotation = atan2f(p->modeA.dir.y, p->modeA.dir.x) * kRadiansToDegreesNegated;
    } else {
        float startRadius = m_fStartRadius + m_fStartRadiusVar * randomMinus1To1();
        float endRadius = m_fEndRadius + m_fEndRadiusVar * randomMinus1To1();
        p->modeB.radius = startRadius;
        if (m_fEndRadius == kKTParticleStartRadiusEqualToEndRadius)
            p->modeB.deltaRadius = 0;
        else
            p->modeB.deltaRadius = (endRadius - startRadius) / p->timeToLive;
        p->modeB.angle = a;
        p->modeB.degreesPerSecond =
            (m_fRotatePerSecond + m_fRotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void KTParticleSystem::stopSystem() {
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void KTParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0;
    for (m_uParticleIdx = 0; m_uParticleIdx < m_uParticleCount; ++m_uParticleIdx)
        m_pParticles[m_uParticleIdx].timeToLive = 0;
}

void KTParticleSystem::update(float dt) {
    if (m_bIsActive && m_fEmissionRate != 0) {
        float rate = 1.0f / m_fEmissionRate;
        // The counter grows only while there is room, so a full system builds up no burst.
        if (m_uParticleCount < m_uTotalParticles)
            m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        if (m_fDuration != -1 && m_fDuration < m_fElapsed)
            stopSystem();
    }

    m_uParticleIdx = 0;
    KTPoint currentPosition = KTPointZero;
    if (m_ePositionType == kKTPositionTypeFree)
        currentPosition = convertToWorldSpace(KTPointZero);
    else if (m_ePositionType == kKTPositionTypeRelative)
        currentPosition = m_position;

    if (m_visible) {
        while (m_uParticleIdx < m_uParticleCount) {
            sKTParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kKTParticleModeGravity) {
                    KTPoint radial = KTPointZero;
                    if (p->pos.x != 0 || p->pos.y != 0)
                        radial = ktpNormalize(p->pos);
                    KTPoint tangential = radial;
                    radial = radial * p->modeA.radialAccel;
                    float newY = tangential.x;
                    tangential.x = -tangential.y;
                    tangential.y = newY;
                    tangential = tangential * p->modeA.tangentialAccel;
                    KTPoint acceleration = radial + tangential + m_tGravity;
                    p->modeA.dir = p->modeA.dir + acceleration * dt;
                    p->pos = p->pos + p->modeA.dir * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size += p->deltaSize * dt;
                if (p->size < 0)
                    p->size = 0;
                p->rotation += p->deltaRotation * dt;

                KTPoint newPos;
                if (m_ePositionType == kKTPositionTypeFree ||
                    m_ePositionType == kKTPositionTypeRelative)
                    newPos = p->pos - (currentPosition - p->startPos);
                else
                    newPos = p->pos;
                if (m_pBatchNode)
                    newPos = newPos + m_position;
                updateQuadWithParticle(p, newPos);
                ++m_uParticleIdx;
            } else {
                unsigned int currentIndex = p->atlasIndex;
                if (m_uParticleIdx != m_uParticleCount - 1)
                    m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
                if (m_pBatchNode) {
                    m_pBatchNode->disableParticle(m_uAtlasIndex + currentIndex);
                    m_pParticles[m_uParticleCount - 1].atlasIndex = currentIndex;
                }
                --m_uParticleCount;
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    if (m_parent)
                        m_parent->removeChild(this, true);
                    return;
                }
            }
        }
        m_bTransformSystemDirty = false;
    }
    if (!m_pBatchNode)
        postStep();
}

void KTParticleSystem::updateWithNoTime() {
    update(0.0f);
}

void KTParticleSystem::updateQuadWithParticle(sKTParticle*, const KTPoint&) {}

void KTParticleSystem::postStep() {}

void KTParticleSystem::setTexture(KTTexture2D* texture) {
    if (m_pTexture == texture)
        return;
    if (texture)
        texture->retain();
    if (m_pTexture)
        m_pTexture->release();
    m_pTexture = texture;
    updateBlendFunc();
}

void KTParticleSystem::updateBlendFunc() {
    if (!m_pTexture)
        return;
    m_bOpacityModifyRGB = false;
    if (m_tBlendFunc.src == GL_ONE && m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (m_pTexture->hasPremultipliedAlpha())
            m_bOpacityModifyRGB = true;
        else
            m_tBlendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void KTParticleSystem::setBlendFunc(ktBlendFunc blendFunc) {
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

bool KTParticleSystem::isBlendAdditive() {
    return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE;
}

void KTParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_tBlendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE};
    } else if (!m_pTexture || m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void KTParticleSystem::setBatchNode(KTParticleBatchNode* batchNode) {
    if (m_pBatchNode == batchNode)
        return;
    m_pBatchNode = batchNode;
    if (batchNode && m_pParticles) {
        for (unsigned int i = 0; i < m_uTotalParticles; i++)
            m_pParticles[i].atlasIndex = i;
    }
}

void KTParticleSystem::setScaleX(float scaleX) {
    m_bTransformSystemDirty = true;
    KTNode::setScaleX(scaleX);
}

void KTParticleSystem::setScaleY(float scaleY) {
    m_bTransformSystemDirty = true;
    KTNode::setScaleY(scaleY);
}

void KTParticleSystem::setScale(float scale) {
    m_bTransformSystemDirty = true;
    KTNode::setScale(scale);
}

void KTParticleSystem::setRotation(float rotation) {
    m_bTransformSystemDirty = true;
    KTNode::setRotation(rotation);
}

} // namespace kite
