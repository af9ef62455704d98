/*
 * Declares the per-particle record, the sentinel constants and the emitter node whose update
 * drives emission and motion. Settings are plain fields behind virtual getters and setters that
 * store values without checks. initWithTotalParticles must run before anything touches the
 * particle array, and it overwrites the blend function, position type and emitter mode. Particles
 * live in one calloc'd array of sKTParticle, kept packed so the first getParticleCount entries are
 * the live ones. Which half of each record is used depends on the emitter mode: modeA for gravity,
 * modeB for anything else.
 */
#pragma once

#include <cstdint>
#include <string>

#include "kite/nodes/KTNode.h"
#include "kite/shaders/KTTypes.h"
#include "kite/sprites/KTTextureProtocol.h"

namespace kite {

class KTDictionary;
class KTParticleBatchNode;
class KTTexture2D;

// One particle; plain data, copied whole when the array is compacted.
struct sKTParticle {
    // Position before the emitter shift; update adds that shift, and the node position when
    // batched, before drawing.
    KTPoint pos;
    // Emitter position at birth; only free and relative types store and use it.
    KTPoint startPos;
    ktColor4F color;
    // Change per second, sized so the colour reaches its sampled end as timeToLive reaches 0.
    ktColor4F deltaColor;
    float size;
    // Per-second size change; 0 when the end size is -1.
    float deltaSize;
    float rotation;
    float deltaRotation;
    // Seconds left; a particle at or below 0 is removed in the next visible update.
    float timeToLive;
    // Quad offset within this system's span of the batch atlas, added to m_atlasIndex; it moves
    // with the slot when the array is compacted.
    unsigned int atlasIndex;

    // Gravity mode.
    struct {
        // Velocity, updated from acceleration before it moves the particle each step.
        KTPoint dir;
        // The particle's own samples, fixed at birth.
        float radialAccel;
        float tangentialAccel;
    } modeA;

    // Radius mode.
    struct {
        // Radians, advanced by degreesPerSecond each step.
        float angle;
        // Holds radians per second after the conversion in initParticleAt.
        float degreesPerSecond;
        float radius;
        // Per-second radius change; 0 when the end radius is -1.
        float deltaRadius;
    } modeB;
};

// update compares the duration to -1 and then never stops emission.
inline constexpr float kKTParticleDurationInfinity = -1;
// Compared exactly to m_endSize; at -1 the size stays constant.
inline constexpr float kKTParticleStartSizeEqualToEndSize = -1;
// Compared exactly to m_endRadius; at -1 the radius stays constant.
inline constexpr float kKTParticleStartRadiusEqualToEndRadius = -1;
// Capacity used by init().
inline constexpr unsigned int kKTParticleDefaultCapacity = 150;

// initWithDictionary accepts only these two emitterType values, but initParticleAt and update
// treat any mode other than gravity as radius.
enum { kKTParticleModeGravity = 0, kKTParticleModeRadius = 1 };

// Free shifts particles back by the emitter's world movement, relative by the node position's
// movement, and grouped adds no shift, so grouped particles follow the node.
typedef enum {
    kKTPositionTypeFree = 0,
    kKTPositionTypeRelative = 1,
    kKTPositionTypeGrouped = 2,
} tKTPositionType;

// A node that emits, moves, colours, sizes and spins a bounded set of particles, configured by
// code or from a particle property list. It only simulates; KTParticleSystemQuad draws.
class KTParticleSystem : public KTNode, public KTTextureProtocol {
public:
    // Most particles one system may hold: 16-bit quad indices reach 16384 quads, and a file
    // asking for more is refused.
    static constexpr unsigned int kMaxParticles = 16384;

    KTParticleSystem();
    ~KTParticleSystem() override;

    bool init() override;
    // Virtual so a subclass can size its own buffers along with the particle array.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    bool initWithFile(const char* plistFile);
    // dirname may be null; a non-null one replaces the folder of the texture named in the file.
    bool initWithDictionary(KTDictionary* dictionary, const char* dirname);

    // Creates one particle at once, outside the emission rate.
    bool addParticle();
    void initParticle(sKTParticle* particle);
    void stopSystem();
    void resetSystem();
    bool isFull();

    void update(float dt) override;
    virtual void updateWithNoTime();
    // Called once per live particle in each visible step with its final draw position.
    virtual void updateQuadWithParticle(sKTParticle* particle, const KTPoint& newPosition);
    // Runs after each step only when the system has no batch node.
    virtual void postStep();

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using KTNode::setScale;
    void setRotation(float rotation) override;

    virtual KTParticleBatchNode* getBatchNode() { return m_batchNode; }
    virtual void setBatchNode(KTParticleBatchNode* batchNode);
    // First quad of this system in the batch atlas.
    virtual unsigned int getAtlasIndex() { return m_atlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_atlasIndex = index; }
    virtual unsigned int getParticleCount() { return m_particleCount; }
    virtual float getDuration() { return m_duration; }
    virtual void setDuration(float duration) { m_duration = duration; }
    // Offset added to every new particle's position; not read from the property list.
    virtual const KTPoint& getSourcePosition() { return m_sourcePosition; }
    virtual void setSourcePosition(const KTPoint& pos) { m_sourcePosition = pos; }
    virtual const KTPoint& getPosVar() { return m_posVar; }
    virtual void setPosVar(const KTPoint& pos) { m_posVar = pos; }
    virtual float getLife() { return m_life; }
    virtual void setLife(float life) { m_life = life; }
    virtual float getLifeVar() { return m_lifeVar; }
    virtual void setLifeVar(float lifeVar) { m_lifeVar = lifeVar; }
    virtual float getAngle() { return m_angle; }
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual float getAngleVar() { return m_angleVar; }
    virtual void setAngleVar(float angleVar) { m_angleVar = angleVar; }
    virtual const KTPoint& getGravity() { return m_gravity; }
    virtual void setGravity(const KTPoint& g) { m_gravity = g; }
    virtual float getSpeed() { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual float getSpeedVar() { return m_speedVar; }
    virtual void setSpeedVar(float speed) { m_speedVar = speed; }
    virtual float getTangentialAccel() { return m_tangentialAccel; }
    virtual void setTangentialAccel(float t) { m_tangentialAccel = t; }
    virtual float getTangentialAccelVar() { return m_tangentialAccelVar; }
    virtual void setTangentialAccelVar(float t) { m_tangentialAccelVar = t; }
    virtual float getRadialAccel() { return m_radialAccel; }
    virtual void setRadialAccel(float t) { m_radialAccel = t; }
    virtual float getRadialAccelVar() { return m_radialAccelVar; }
    virtual void setRadialAccelVar(float t) { m_radialAccelVar = t; }
    virtual bool getRotationIsDir() { return m_rotationIsDir; }
    virtual void setRotationIsDir(bool t) { m_rotationIsDir = t; }
    virtual float getStartRadius() { return m_startRadius; }
    virtual void setStartRadius(float r) { m_startRadius = r; }
    virtual float getStartRadiusVar() { return m_startRadiusVar; }
    virtual void setStartRadiusVar(float r) { m_startRadiusVar = r; }
    virtual float getEndRadius() { return m_endRadius; }
    virtual void setEndRadius(float r) { m_endRadius = r; }
    virtual float getEndRadiusVar() { return m_endRadiusVar; }
    virtual void setEndRadiusVar(float r) { m_endRadiusVar = r; }
    virtual float getRotatePerSecond() { return m_rotatePerSecond; }
    virtual void setRotatePerSecond(float d) { m_rotatePerSecond = d; }
    virtual float getRotatePerSecondVar() { return m_rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float d) { m_rotatePerSecondVar = d; }
    virtual bool isActive() { return m_isActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);
    virtual float getStartSize() { return m_startSize; }
    virtual void setStartSize(float s) { m_startSize = s; }
    virtual float getStartSizeVar() { return m_startSizeVar; }
    virtual void setStartSizeVar(float s) { m_startSizeVar = s; }
    virtual float getEndSize() { return m_endSize; }
    virtual void setEndSize(float s) { m_endSize = s; }
    virtual float getEndSizeVar() { return m_endSizeVar; }
    virtual void setEndSizeVar(float s) { m_endSizeVar = s; }
    virtual const ktColor4F& getStartColor() { return m_startColor; }
    virtual void setStartColor(const ktColor4F& c) { m_startColor = c; }
    virtual const ktColor4F& getStartColorVar() { return m_startColorVar; }
    virtual void setStartColorVar(const ktColor4F& c) { m_startColorVar = c; }
    virtual const ktColor4F& getEndColor() { return m_endColor; }
    virtual void setEndColor(const ktColor4F& c) { m_endColor = c; }
    virtual const ktColor4F& getEndColorVar() { return m_endColorVar; }
    virtual void setEndColorVar(const ktColor4F& c) { m_endColorVar = c; }
    virtual float getStartSpin() { return m_startSpin; }
    virtual void setStartSpin(float s) { m_startSpin = s; }
    virtual float getStartSpinVar() { return m_startSpinVar; }
    virtual void setStartSpinVar(float s) { m_startSpinVar = s; }
    virtual float getEndSpin() { return m_endSpin; }
    virtual void setEndSpin(float s) { m_endSpin = s; }
    virtual float getEndSpinVar() { return m_endSpinVar; }
    virtual void setEndSpinVar(float s) { m_endSpinVar = s; }
    virtual float getEmissionRate() { return m_emissionRate; }
    // Particles per second; 0 halts emission without stopping the system.
    virtual void setEmissionRate(float rate) { m_emissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_totalParticles; }
    // Changes only the count that emission and isFull use; the array keeps its allocated length,
    // reported by getAllocatedParticles.
    virtual void setTotalParticles(unsigned int total) { m_totalParticles = total; }
    KTTexture2D* getTexture() override { return m_texture; }
    void setTexture(KTTexture2D* texture) override;
    ktBlendFunc getBlendFunc() override { return m_blendFunc; }
    void setBlendFunc(ktBlendFunc blendFunc) override;
    // updateBlendFunc sets this when a premultiplied texture keeps the default blend.
    virtual bool getOpacityModifyRGB() { return m_opacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_opacityModifyRGB = value; }
    virtual tKTPositionType getPositionType() { return m_positionType; }
    virtual void setPositionType(tKTPositionType type) { m_positionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_isAutoRemoveOnFinish = value; }
    virtual int getEmitterMode() { return m_emitterMode; }
    // Any mode other than gravity runs the radius code paths.
    virtual void setEmitterMode(int mode) { m_emitterMode = mode; }
    virtual void updateBlendFunc();

    // The resolved full path, empty unless initWithFile ran.
    const std::string& getPlistFile() const { return m_plistFile; }
    float getElapsed() const { return m_elapsed; }
    float getEmitCounter() const { return m_emitCounter; }
    unsigned int getParticleIndex() const { return m_particleIdx; }
    unsigned int getAllocatedParticles() const { return m_allocatedParticles; }
    // Raw array; only the first getParticleCount entries are live.
    sKTParticle* getParticles() { return m_particles; }

    // The node owns a calloc'd array and a texture reference, which a member-wise copy would
    // share.
    KTParticleSystem(const KTParticleSystem&) = delete;
    KTParticleSystem& operator=(const KTParticleSystem&) = delete;

protected:
    // The emitter's position for the position type: world origin (free), node position
    // (relative) or (0, 0) (grouped).
    KTPoint emitterPosition();
    // initParticle with the emitter's position already known.
    void initParticleAt(sKTParticle* particle, const KTPoint& emitter);

    // Loads the texture named by the file, else the embedded gzip image; false when the file
    // names a texture that cannot be had or embeds undecodable data.
    bool loadTextureFromDictionary(KTDictionary* dictionary, const char* dirname);

    std::string m_plistFile;
    // Seconds since start or reset; stopSystem sets it to the duration.
    float m_elapsed = 0;
    KTPoint m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    bool m_rotationIsDir = false;
    float m_startRadius = 0, m_startRadiusVar = 0;
    float m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    // calloc'd in initWithTotalParticles, freed in the destructor.
    sKTParticle* m_particles = nullptr;
    // Seconds gathered toward the next spawn; grows only while the array has room.
    float m_emitCounter = 0;
    // Loop cursor shared by update and resetSystem; update sets it to 0 each step.
    unsigned int m_particleIdx = 0;
    // Stored without retain or release; while set, atlas indices are kept and the texture load
    // from a file is skipped.
    KTParticleBatchNode* m_batchNode = nullptr;
    unsigned int m_atlasIndex = 0;
    bool m_transformSystemDirty = false;
    // Real length of the particle array; 0 capacity still allocates one element.
    unsigned int m_allocatedParticles = 0;
    bool m_isActive = true;
    // Live particles, always at most m_totalParticles after an update.
    unsigned int m_particleCount = 0;
    float m_duration = 0;
    KTPoint m_sourcePosition;
    KTPoint m_posVar;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_startSize = 0, m_startSizeVar = 0;
    float m_endSize = 0, m_endSizeVar = 0;
    ktColor4F m_startColor{0, 0, 0, 0};
    ktColor4F m_startColorVar{0, 0, 0, 0};
    ktColor4F m_endColor{0, 0, 0, 0};
    ktColor4F m_endColorVar{0, 0, 0, 0};
    float m_startSpin = 0, m_startSpinVar = 0;
    float m_endSpin = 0, m_endSpinVar = 0;
    // Seconds per particle in update is its reciprocal.
    float m_emissionRate = 0;
    unsigned int m_totalParticles = 0;
    // Retained by setTexture and released in the destructor.
    KTTexture2D* m_texture = nullptr;
    // Premultiplied-alpha blend; initWithTotalParticles sets the same pair again.
    ktBlendFunc m_blendFunc{kKTBlendOne, kKTBlendOneMinusSrcAlpha};
    bool m_opacityModifyRGB = false;
    tKTPositionType m_positionType = kKTPositionTypeFree;
    bool m_isAutoRemoveOnFinish = false;
    int m_emitterMode = kKTParticleModeGravity;
};

} // namespace kite
