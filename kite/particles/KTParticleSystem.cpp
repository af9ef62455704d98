/*
 * Simulates a particle emitter: initWithTotalParticles allocates the particle array, resets
 * defaults and schedules update, and initWithDictionary then fills the settings from a property
 * list and loads the texture. Each update first spawns particles at the emission rate, all from
 * one emitter position computed for that step. It then ages and moves every live particle in
 * gravity or radius mode and hands its draw position to the virtual quad writer. Dead particles
 * are replaced by the last live one, so live particles always fill slots 0 to m_particleCount - 1.
 * When batched, atlas indices travel with the slots and the batch node hides freed quads;
 * otherwise postStep runs after each step.
 */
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
    // Twice a fraction minus one; a rand() of 0 gives exactly -1.
    return 2.0f * (static_cast<float>(rand()) * 4.656613e-10f) - 1.0f;
}

// Multiplying by this turns degrees into radians, e.g. 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
// Turns radians into degrees with the sign flipped, e.g. an atan2 result of about 1.5708 becomes
// about -90; used for rotationIsDir.
constexpr float kRadiansToDegreesNegated = -57.29578f;

// An absent key gives an empty C string, which callers test by its first character.
const char* text(KTDictionary* dict, const char* key) {
    const KTString* value = dict->valueForKey(key);
    return value ? value->getCString() : "";
}
// An absent key reads as 0 here and false in boolOf, so a file that omits a setting sets it to
// zero rather than leaving the earlier value.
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
// Reads four keys built by appending Red, Green, Blue and Alpha to the prefix, e.g. startColor
// gives startColorRed through startColorAlpha.
ktColor4F colorOf(KTDictionary* dict, const char* prefix) {
    std::string p = prefix;
    return ktColor4F{floatOf(dict, (p + "Red").c_str()), floatOf(dict, (p + "Green").c_str()),
                     floatOf(dict, (p + "Blue").c_str()), floatOf(dict, (p + "Alpha").c_str())};
}

} // namespace

KTParticleSystem::KTParticleSystem() = default;

// free matches the calloc in initWithTotalParticles; the texture release matches the retain taken
// in setTexture.
KTParticleSystem::~KTParticleSystem() {
    free(m_particles);
    m_particles = nullptr;
    if (m_texture)
        m_texture->release();
}

// Default capacity is kKTParticleDefaultCapacity, 150 particles.
bool KTParticleSystem::init() {
    return initWithTotalParticles(kKTParticleDefaultCapacity);
}

bool KTParticleSystem::initWithFile(const char* plistFile) {
    if (!plistFile)
        return false;
    // The stored path is the resolved full path; the dictionary is created without autorelease, so
    // it is released by hand after loading, whether loading succeeded or not.
    m_plistFile = KTFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    KTDictionary* dict = KTDictionary::createWithContentsOfFileNoAutorelease(m_plistFile.c_str());
    if (!dict) {
        KTLog("particle file %s could not be read", plistFile);
        return false;
    }
    // The texture folder comes from the name as given, not from the full path.
    std::string name = plistFile;
    // E.g. fx/fire.plist gives folder fx/, while fire.plist with no slash gives an empty folder.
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
    // A negative count is refused here before the unsigned cast; 0 is allowed.
    int maxParticles = intOf(dict, "maxParticles");
    if (maxParticles < 0 || static_cast<unsigned int>(maxParticles) > kMaxParticles) {
        KTLog("particle file asks for %d particles; 0 to %u are allowed", maxParticles,
              kMaxParticles);
        return false;
    }
    // initWithTotalParticles resets blend function, position type and emitter mode, so every
    // setting read from the file must come after it.
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles)))
        return false;

    m_angle = floatOf(dict, "angle");
    m_angleVar = floatOf(dict, "angleVariance");
    m_duration = floatOf(dict, "duration");
    // Blend factors are taken as raw integers with no check against known values.
    m_blendFunc.src = static_cast<uint32_t>(intOf(dict, "blendFuncSource"));
    m_blendFunc.dst = static_cast<uint32_t>(intOf(dict, "blendFuncDestination"));
    m_startColor = colorOf(dict, "startColor");
    m_startColorVar = colorOf(dict, "startColorVariance");
    m_endColor = colorOf(dict, "finishColor");
    m_endColorVar = colorOf(dict, "finishColorVariance");
    m_startSize = floatOf(dict, "startParticleSize");
    m_startSizeVar = floatOf(dict, "startParticleSizeVariance");
    m_endSize = floatOf(dict, "finishParticleSize");
    m_endSizeVar = floatOf(dict, "finishParticleSizeVariance");
    // The file position becomes the node position; m_sourcePosition is not read from the file.
    setPosition(KTPoint(floatOf(dict, "sourcePositionx"), floatOf(dict, "sourcePositiony")));
    m_posVar =
        KTPoint(floatOf(dict, "sourcePositionVariancex"), floatOf(dict, "sourcePositionVariancey"));
    m_startSpin = floatOf(dict, "rotationStart");
    m_startSpinVar = floatOf(dict, "rotationStartVariance");
    m_endSpin = floatOf(dict, "rotationEnd");
    m_endSpinVar = floatOf(dict, "rotationEndVariance");
    // The emitter type picks which of the two blocks below is read; the other mode's fields keep
    // their earlier values.
    m_emitterMode = intOf(dict, "emitterType");

    if (m_emitterMode == kKTParticleModeGravity) {
        m_gravity = KTPoint(floatOf(dict, "gravityx"), floatOf(dict, "gravityy"));
        m_speed = floatOf(dict, "speed");
        m_speedVar = floatOf(dict, "speedVariance");
        m_radialAccel = floatOf(dict, "radialAcceleration");
        m_radialAccelVar = floatOf(dict, "radialAccelVariance");
        m_tangentialAccel = floatOf(dict, "tangentialAcceleration");
        m_tangentialAccelVar = floatOf(dict, "tangentialAccelVariance");
        m_rotationIsDir = boolOf(dict, "rotationIsDir");
    } else if (m_emitterMode == kKTParticleModeRadius) {
        // maxRadius becomes the start radius and minRadius the end radius; the end variance is
        // fixed at 0.
        m_startRadius = floatOf(dict, "maxRadius");
        m_startRadiusVar = floatOf(dict, "maxRadiusVariance");
        m_endRadius = floatOf(dict, "minRadius");
        m_endRadiusVar = 0;
        m_rotatePerSecond = floatOf(dict, "rotatePerSecond");
        m_rotatePerSecondVar = floatOf(dict, "rotatePerSecondVariance");
    } else {
        KTLog("particle file has unknown emitter type %d", m_emitterMode);
        return false;
    }

    m_life = floatOf(dict, "particleLifespan");
    m_lifeVar = floatOf(dict, "particleLifespanVariance");
    // Rate equals capacity over lifespan, so the system stays about full: 100 particles living 2
    // seconds give 50 per second.
    m_emissionRate = static_cast<float>(m_totalParticles) / m_life;

    // A batched system draws with its batch node's texture.
    if (m_batchNode)
        return true;
    // Cleared before loading because setTexture calls updateBlendFunc, which may set it again.
    m_opacityModifyRGB = false;
    return loadTextureFromDictionary(dict, dirname);
}

bool KTParticleSystem::loadTextureFromDictionary(KTDictionary* dict, const char* dirname) {
    // Rewrites the texture path onto the file's folder: img/spark.png with dirname fx/ becomes
    // fx/spark.png, spark.png becomes fx/spark.png, and a null dirname leaves the name alone.
    std::string name = text(dict, "textureFileName");
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        std::string folder = name.substr(0, slash + 1);
        if (dirname && folder != dirname)
            name = std::string(dirname) + name.substr(slash + 1);
    } else if (dirname) {
        name = std::string(dirname) + name;
    }

    // The raw key is read again because name can be non-empty from dirname alone even when the
    // file names no texture.
    const char* fileName = text(dict, "textureFileName");
    if (*fileName) {
        KTFileUtils* files = KTFileUtils::sharedFileUtils();
        // Popup notify is switched off around the cache lookup and restored to whatever it was, so
        // a missing file falls through to the embedded data.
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
    // With no embedded data the load fails only if a file name was given; a file with neither
    // succeeds with no texture.
    if (!*data) {
        if (*fileName) {
            KTLog("particle texture %s not found and no image data embedded", name.c_str());
            return false;
        }
        return true;
    }

    unsigned char* decoded = nullptr;
    // The data is base64 text wrapping compressed image bytes; each buffer is released as soon as
    // the next stage has consumed it.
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
    // A texture whose name is 0 counts as a failure.
    if (!texture || texture->getName() == 0) {
        KTLog("particle image data gives no texture");
        // Without a key the reference returned is ours; with a key it is left to the cache.
        if (texture && !key)
            texture->release();
        return false;
    }
    setTexture(texture);
    // setTexture has retained it, so dropping our reference leaves the system's retain as the one
    // that keeps it.
    if (!key)
        texture->release();
    return true;
}

// Can be called again: the old array is freed and a zeroed one allocated, and the blend, position
// type and emitter settings below return to defaults.
bool KTParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles > kMaxParticles) {
        KTLog("particle system of %u particles refused, more than %u", numberOfParticles,
              kMaxParticles);
        return false;
    }
    m_totalParticles = numberOfParticles;
    free(m_particles);
    m_particles = static_cast<sKTParticle*>(
        calloc(numberOfParticles ? numberOfParticles : 1, sizeof(sKTParticle)));
    if (!m_particles) {
        KTLog("particle system: not enough memory for %u particles", numberOfParticles);
        return false;
    }
    m_allocatedParticles = numberOfParticles;
    // Batched systems start with slot i owning atlas quad i.
    if (m_batchNode) {
        for (unsigned int i = 0; i < m_totalParticles; i++)
            m_particles[i].atlasIndex = i;
    }
    m_isActive = true;
    m_blendFunc = ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_positionType = kKTPositionTypeFree;
    m_emitterMode = kKTParticleModeGravity;
    m_isAutoRemoveOnFinish = false;
    m_transformSystemDirty = false;
    // Update is scheduled from here, so each successful init starts stepping the system.
    scheduleUpdateWithPriority(1);
    return true;
}

bool KTParticleSystem::addParticle() {
    // Returns false when the array is full; the particle is born at the current emitter position.
    if (isFull())
        return false;
    initParticle(&m_particles[m_particleCount]);
    ++m_particleCount;
    return true;
}

KTPoint KTParticleSystem::emitterPosition() {
    if (m_positionType == kKTPositionTypeFree)
        return convertToWorldSpace(KTPointZero);
    if (m_positionType == kKTPositionTypeRelative)
        return m_position;
    // Grouped particles never store this value, since initParticleAt skips startPos for them.
    return KTPointZero;
}

bool KTParticleSystem::isFull() {
    // Equality marks full because addParticle and update stop adding once the count reaches the
    // total.
    return m_particleCount == m_totalParticles;
}

void KTParticleSystem::initParticle(sKTParticle* p) {
    initParticleAt(p, emitterPosition());
}

void KTParticleSystem::initParticleAt(sKTParticle* p, const KTPoint& emitter) {
    // Lifetime is clamped at 0 and every per-second delta below is divided by it.
    p->timeToLive = m_life + m_lifeVar * randomMinus1To1();
    if (p->timeToLive < 0)
        p->timeToLive = 0;

    p->pos.x = m_sourcePosition.x + m_posVar.x * randomMinus1To1();
    p->pos.y = m_sourcePosition.y + m_posVar.y * randomMinus1To1();

    ktColor4F start;
    // Each channel is base plus variance times a sample, clamped to 0..1: red 0.8 with variance
    // 0.5 and sample 1 gives 1.3, clamped to 1.
    start.r = clampf(m_startColor.r + m_startColorVar.r * randomMinus1To1(), 0, 1);
    start.g = clampf(m_startColor.g + m_startColorVar.g * randomMinus1To1(), 0, 1);
    start.b = clampf(m_startColor.b + m_startColorVar.b * randomMinus1To1(), 0, 1);
    start.a = clampf(m_startColor.a + m_startColorVar.a * randomMinus1To1(), 0, 1);
    ktColor4F end;
    end.r = clampf(m_endColor.r + m_endColorVar.r * randomMinus1To1(), 0, 1);
    end.g = clampf(m_endColor.g + m_endColorVar.g * randomMinus1To1(), 0, 1);
    end.b = clampf(m_endColor.b + m_endColorVar.b * randomMinus1To1(), 0, 1);
    end.a = clampf(m_endColor.a + m_endColorVar.a * randomMinus1To1(), 0, 1);
    p->color = start;
    // Per-second change that brings the colour to its sampled end as life runs out: start 0.2, end
    // 1.0, life 2 gives 0.4 per second.
    p->deltaColor.r = (end.r - start.r) / p->timeToLive;
    p->deltaColor.g = (end.g - start.g) / p->timeToLive;
    p->deltaColor.b = (end.b - start.b) / p->timeToLive;
    p->deltaColor.a = (end.a - start.a) / p->timeToLive;

    float startSize = m_startSize + m_startSizeVar * randomMinus1To1();
    if (startSize < 0)
        startSize = 0;
    p->size = startSize;
    // An end size of -1 keeps the start size for the whole life.
    if (m_endSize == kKTParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        float endSize = m_endSize + m_endSizeVar * randomMinus1To1();
        if (endSize < 0)
            endSize = 0;
        p->deltaSize = (endSize - startSize) / p->timeToLive;
    }

    float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / p->timeToLive;

    // Grouped particles keep whatever startPos the slot held; update ignores it for them.
    if (m_positionType != kKTPositionTypeGrouped)
        p->startPos = emitter;

    // The emission angle in radians, shared by both modes.
    float a = (m_angle + m_angleVar * randomMinus1To1()) * kDegreesToRadians;

    if (m_emitterMode == kKTParticleModeGravity) {
        // Velocity is the unit vector at the angle times the sampled speed: angle 90 and speed 100
        // give about (0, 100).
        KTPoint v(cosf(a), sinf(a));
        float s = m_speed + m_speedVar * randomMinus1To1();
        p->modeA.dir = v * s;
        p->modeA.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p->modeA.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
        // The rotation faces the velocity: a velocity of (0, 100) gives atan2 of about 1.5708 and
        // a rotation of about -90.
        if (m_rotationIsDir)
            p->rotation = atan2f(p->modeA.dir.y, p->modeA.dir.x) * kRadiansToDegreesNegated;
    } else {
        float startRadius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        float endRadius = m_endRadius + m_endRadiusVar * randomMinus1To1();
        p->modeB.radius = startRadius;
        // The test is on the configured m_endRadius, not on the sampled endRadius, so -1 keeps the
        // radius fixed.
        if (m_endRadius == kKTParticleStartRadiusEqualToEndRadius)
            p->modeB.deltaRadius = 0;
        else
            p->modeB.deltaRadius = (endRadius - startRadius) / p->timeToLive;
        p->modeB.angle = a;
        // Sampled in degrees and stored in radians per second.
        p->modeB.degreesPerSecond =
            (m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void KTParticleSystem::stopSystem() {
    // Particles already alive keep living; only emission stops, and the cleared counter stops
    // leftover time from spawning a burst later.
    m_isActive = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

void KTParticleSystem::resetSystem() {
    m_isActive = true;
    m_elapsed = 0;
    // Lifetimes of 0 let the next update remove every particle, even with dt 0, since removal
    // needs the lifetime to be above 0. The emit counter is left as it is.
    for (m_particleIdx = 0; m_particleIdx < m_particleCount; ++m_particleIdx)
        m_particles[m_particleIdx].timeToLive = 0;
}

void KTParticleSystem::update(float dt) {
    // Where the emitter is: the same for every particle born or moved in this step, so the
    // world transform is worked out once.
    const KTPoint currentPosition = emitterPosition();

    // A rate of 0 turns off emission and elapsed-time counting, but particles already alive keep
    // moving.
    if (m_isActive && m_emissionRate != 0) {
        // Seconds per particle, e.g. 50 per second gives 0.02.
        float rate = 1.0f / m_emissionRate;
        // The counter grows only while there is room, so a full system builds up no burst.
        if (m_particleCount < m_totalParticles)
            m_emitCounter += dt;
        // Strictly greater: a counter of 0.05 at 0.02 spawns two particles (0.05 and 0.03 both
        // pass) and leaves 0.01.
        while (m_particleCount < m_totalParticles && m_emitCounter > rate) {
            initParticleAt(&m_particles[m_particleCount], currentPosition);
            ++m_particleCount;
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        // A duration of -1 never stops; otherwise emission stops once elapsed time passes the
        // duration.
        if (m_duration != -1 && m_duration < m_elapsed)
            stopSystem();
    }

    m_particleIdx = 0;
    // An invisible system still emits above but neither ages, moves nor removes particles.
    if (m_visible) {
        // The settings in locals: the quad writer is virtual, so members would be read again
        // for every particle.
        const bool gravityMode = m_emitterMode == kKTParticleModeGravity;
        const bool keepsPlace =
            m_positionType == kKTPositionTypeFree || m_positionType == kKTPositionTypeRelative;
        const KTPoint gravity = m_gravity;
        KTParticleBatchNode* const batchNode = m_batchNode;
        const KTPoint nodePosition = m_position;
        while (m_particleIdx < m_particleCount) {
            sKTParticle* p = &m_particles[m_particleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (gravityMode) {
                    // The unit vector from the origin (ktpNormalize, written out).
                    float rx = 0, ry = 0;
                    // A particle at the origin gets no radial direction; a nonzero position whose
                    // squared length underflows to 0 gets (1, 0).
                    if (p->pos.x != 0 || p->pos.y != 0) {
                        const float length = sqrtf(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
                        if (length == 0.0f) {
                            rx = 1;
                        } else {
                            rx = p->pos.x / length;
                            ry = p->pos.y / length;
                        }
                    }
                    const float radial = p->modeA.radialAccel,
                                tangential = p->modeA.tangentialAccel;
                    // Acceleration is radial times r, plus tangential times r turned a quarter
                    // turn counter-clockwise (-ry, rx), plus gravity: r (1, 0), radial 10,
                    // tangential 5 and gravity (0, -100) give (10, -95).
                    const float ax = rx * radial + -ry * tangential + gravity.x;
                    const float ay = ry * radial + rx * tangential + gravity.y;
                    // Velocity is updated first and position then moves with the new velocity.
                    p->modeA.dir.x = p->modeA.dir.x + ax * dt;
                    p->modeA.dir.y = p->modeA.dir.y + ay * dt;
                    p->pos.x = p->pos.x + p->modeA.dir.x * dt;
                    p->pos.y = p->pos.y + p->modeA.dir.y * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Radius mode places the particle from angle and radius, negated: angle 0 and
                    // radius 50 give (-50, 0).
                    p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
                }
                // Colour is not clamped while the particle lives; it reaches its end values as
                // life runs out.
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size += p->deltaSize * dt;
                if (p->size < 0)
                    p->size = 0;
                p->rotation += p->deltaRotation * dt;

                KTPoint newPos = p->pos;
                // Free and relative particles are shifted back by how far the emitter has moved
                // since birth, so they stay where they were born: startPos (100, 0), current (130,
                // 0) and pos (5, 0) give (-25, 0).
                if (keepsPlace) {
                    newPos.x = p->pos.x - (currentPosition.x - p->startPos.x);
                    newPos.y = p->pos.y - (currentPosition.y - p->startPos.y);
                }
                if (batchNode) {
                    // Batched quads are in the batch node's space, so the system's own position is
                    // added.
                    newPos.x = newPos.x + nodePosition.x;
                    newPos.y = newPos.y + nodePosition.y;
                }
                updateQuadWithParticle(p, newPos);
                ++m_particleIdx;
            } else {
                // The last live particle is copied into this slot and the index is not advanced,
                // so that particle is still stepped this frame. E.g. with 3 live, slot 0 dying on
                // quad 0 and slot 2 on quad 2: slot 0 takes quad 2, slot 2 takes quad 0, quad 0 is
                // hidden and 2 remain.
                unsigned int currentIndex = p->atlasIndex;
                if (m_particleIdx != m_particleCount - 1)
                    m_particles[m_particleIdx] = m_particles[m_particleCount - 1];
                if (batchNode) {
                    batchNode->disableParticle(m_atlasIndex + currentIndex);
                    m_particles[m_particleCount - 1].atlasIndex = currentIndex;
                }
                --m_particleCount;
                // Once the last particle dies with auto-remove on, the node stops updating, leaves
                // its parent and returns at once, so postStep does not run for this step.
                if (m_particleCount == 0 && m_isAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    if (m_parent)
                        m_parent->removeChild(this, true);
                    return;
                }
            }
        }
        // Cleared only after a visible step; invisible steps leave it as it was.
        m_transformSystemDirty = false;
    }
    // Batched systems skip postStep.
    if (!m_batchNode)
        postStep();
}

void KTParticleSystem::updateWithNoTime() {
    // With dt 0 nothing ages or moves, and only counter time already over the rate can spawn, but
    // every live particle's quad is written again.
    update(0.0f);
}

// The base class writes no quads; the drawing subclass overrides this hook.
void KTParticleSystem::updateQuadWithParticle(sKTParticle*, const KTPoint&) {}

void KTParticleSystem::postStep() {}

void KTParticleSystem::setTexture(KTTexture2D* texture) {
    // Setting the same texture again changes nothing, not even the blend function.
    if (m_texture == texture)
        return;
    // The new texture is retained before the old one is released.
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
    updateBlendFunc();
}

void KTParticleSystem::updateBlendFunc() {
    // Without a texture the blend function and flag stay as they are.
    if (!m_texture)
        return;
    m_opacityModifyRGB = false;
    // Only the default premultiplied blend is adjusted: a premultiplied texture keeps it and sets
    // the flag, and any other texture switches to source-alpha blending. Any other blend is kept
    // with the flag off.
    if (m_blendFunc.src == GL_ONE && m_blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (m_texture->hasPremultipliedAlpha())
            m_opacityModifyRGB = true;
        else
            m_blendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void KTParticleSystem::setBlendFunc(ktBlendFunc blendFunc) {
    // The blend is re-derived only when a factor actually changes.
    if (m_blendFunc.src != blendFunc.src || m_blendFunc.dst != blendFunc.dst) {
        m_blendFunc = blendFunc;
        updateBlendFunc();
    }
}

bool KTParticleSystem::isBlendAdditive() {
    return m_blendFunc.src == GL_SRC_ALPHA && m_blendFunc.dst == GL_ONE;
}

// Does not call updateBlendFunc, so m_opacityModifyRGB keeps its value. Non-additive mode picks
// the premultiplied blend when there is no texture or the texture is premultiplied.
void KTParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_blendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE};
    } else if (!m_texture || m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_blendFunc = ktBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void KTParticleSystem::setBatchNode(KTParticleBatchNode* batchNode) {
    if (m_batchNode == batchNode)
        return;
    m_batchNode = batchNode;
    // Slots are renumbered to atlas quads in order; unbatching leaves the indices as they were.
    if (batchNode && m_particles) {
        for (unsigned int i = 0; i < m_totalParticles; i++)
            m_particles[i].atlasIndex = i;
    }
}

// Each transform setter, including setScaleY, setScale and setRotation below, raises
// m_transformSystemDirty before forwarding to KTNode; update clears it after a visible step.
void KTParticleSystem::setScaleX(float scaleX) {
    m_transformSystemDirty = true;
    KTNode::setScaleX(scaleX);
}

void KTParticleSystem::setScaleY(float scaleY) {
    m_transformSystemDirty = true;
    KTNode::setScaleY(scaleY);
}

void KTParticleSystem::setScale(float scale) {
    m_transformSystemDirty = true;
    KTNode::setScale(scale);
}

void KTParticleSystem::setRotation(float rotation) {
    m_transformSystemDirty = true;
    KTNode::setRotation(rotation);
}

} // namespace kite
