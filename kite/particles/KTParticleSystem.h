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
    KTPoint pos;
    KTPoint startPos;
    ktColor4F color;
    ktColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;

    // Gravity mode.
    struct {
        KTPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;

    // Radius mode.
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

inline constexpr float kKTParticleDurationInfinity = -1;
inline constexpr float kKTParticleStartSizeEqualToEndSize = -1;
inline constexpr float kKTParticleStartRadiusEqualToEndRadius = -1;
inline constexpr unsigned int kKTParticleDefaultCapacity = 150;

enum { kKTParticleModeGravity = 0, kKTParticleModeRadius = 1 };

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
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    bool initWithFile(const char* plistFile);
    bool initWithDictionary(KTDictionary* dictionary, const char* dirname);

    bool addParticle();
    void initParticle(sKTParticle* particle);
    void stopSystem();
    void resetSystem();
    bool isFull();

    void update(float dt) override;
    virtual void updateWithNoTime();
    virtual void updateQuadWithParticle(sKTParticle* particle, const KTPoint& newPosition);
    virtual void postStep();

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using KTNode::setScale;
    void setRotation(float rotation) override;

    virtual KTParticleBatchNode* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(KTParticleBatchNode* batchNode);
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const KTPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const KTPoint& pos) { m_tSourcePosition = pos; }
    virtual const KTPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const KTPoint& pos) { m_tPosVar = pos; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }
    virtual const KTPoint& getGravity() { return m_tGravity; }
    virtual void setGravity(const KTPoint& g) { m_tGravity = g; }
    virtual float getSpeed() { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    virtual float getSpeedVar() { return m_fSpeedVar; }
    virtual void setSpeedVar(float speed) { m_fSpeedVar = speed; }
    virtual float getTangentialAccel() { return m_fTangentialAccel; }
    virtual void setTangentialAccel(float t) { m_fTangentialAccel = t; }
    virtual float getTangentialAccelVar() { return m_fTangentialAccelVar; }
    virtual void setTangentialAccelVar(float t) { m_fTangentialAccelVar = t; }
    virtual float getRadialAccel() { return m_fRadialAccel; }
    virtual void setRadialAccel(float t) { m_fRadialAccel = t; }
    virtual float getRadialAccelVar() { return m_fRadialAccelVar; }
    virtual void setRadialAccelVar(float t) { m_fRadialAccelVar = t; }
    virtual bool getRotationIsDir() { return m_bRotationIsDir; }
    virtual void setRotationIsDir(bool t) { m_bRotationIsDir = t; }
    virtual float getStartRadius() { return m_fStartRadius; }
    virtual void setStartRadius(float r) { m_fStartRadius = r; }
    virtual float getStartRadiusVar() { return m_fStartRadiusVar; }
    virtual void setStartRadiusVar(float r) { m_fStartRadiusVar = r; }
    virtual float getEndRadius() { return m_fEndRadius; }
    virtual void setEndRadius(float r) { m_fEndRadius = r; }
    virtual float getEndRadiusVar() { return m_fEndRadiusVar; }
    virtual void setEndRadiusVar(float r) { m_fEndRadiusVar = r; }
    virtual float getRotatePerSecond() { return m_fRotatePerSecond; }
    virtual void setRotatePerSecond(float d) { m_fRotatePerSecond = d; }
    virtual float getRotatePerSecondVar() { return m_fRotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float d) { m_fRotatePerSecondVar = d; }
    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);
    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float s) { m_fStartSize = s; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float s) { m_fStartSizeVar = s; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float s) { m_fEndSize = s; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float s) { m_fEndSizeVar = s; }
    virtual const ktColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ktColor4F& c) { m_tStartColor = c; }
    virtual const ktColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ktColor4F& c) { m_tStartColorVar = c; }
    virtual const ktColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ktColor4F& c) { m_tEndColor = c; }
    virtual const ktColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ktColor4F& c) { m_tEndColorVar = c; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float s) { m_fStartSpin = s; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float s) { m_fStartSpinVar = s; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float s) { m_fEndSpin = s; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float s) { m_fEndSpinVar = s; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    virtual void setTotalParticles(unsigned int total) { m_uTotalParticles = total; }
    KTTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(KTTexture2D* texture) override;
    ktBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ktBlendFunc blendFunc) override;
    virtual bool getOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    virtual tKTPositionType getPositionType() { return m_ePositionType; }
    virtual void setPositionType(tKTPositionType type) { m_ePositionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }
    virtual void updateBlendFunc();

    const std::string& getPlistFile() const { return m_sPlistFile; }
    float getElapsed() const { return m_fElapsed; }
    float getEmitCounter() const { return m_fEmitCounter; }
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    sKTParticle* getParticles() { return m_pParticles; }

    KTParticleSystem(const KTParticleSystem&) = delete;
    KTParticleSystem& operator=(const KTParticleSystem&) = delete;

protected:
    // Loads the texture named by the file, else the embedded gzip image; false when the file
    // names a texture that cannot be had or embeds undecodable data.
    bool loadTextureFromDictionary(KTDictionary* dictionary, const char* dirname);

    std::string m_sPlistFile;
    float m_fElapsed = 0;
    KTPoint m_tGravity;
    float m_fSpeed = 0, m_fSpeedVar = 0;
    float m_fTangentialAccel = 0, m_fTangentialAccelVar = 0;
    float m_fRadialAccel = 0, m_fRadialAccelVar = 0;
    bool m_bRotationIsDir = false;
    float m_fStartRadius = 0, m_fStartRadiusVar = 0;
    float m_fEndRadius = 0, m_fEndRadiusVar = 0;
    float m_fRotatePerSecond = 0, m_fRotatePerSecondVar = 0;
    sKTParticle* m_pParticles = nullptr;
    float m_fEmitCounter = 0;
    unsigned int m_uParticleIdx = 0;
    KTParticleBatchNode* m_pBatchNode = nullptr;
    unsigned int m_uAtlasIndex = 0;
    bool m_bTransformSystemDirty = false;
    unsigned int m_uAllocatedParticles = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    KTPoint m_tSourcePosition;
    KTPoint m_tPosVar;
    float m_fLife = 0, m_fLifeVar = 0;
    float m_fAngle = 0, m_fAngleVar = 0;
    float m_fStartSize = 0, m_fStartSizeVar = 0;
    float m_fEndSize = 0, m_fEndSizeVar = 0;
    ktColor4F m_tStartColor{0, 0, 0, 0};
    ktColor4F m_tStartColorVar{0, 0, 0, 0};
    ktColor4F m_tEndColor{0, 0, 0, 0};
    ktColor4F m_tEndColorVar{0, 0, 0, 0};
    float m_fStartSpin = 0, m_fStartSpinVar = 0;
    float m_fEndSpin = 0, m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    KTTexture2D* m_pTexture = nullptr;
    ktBlendFunc m_tBlendFunc{kKTBlendOne, kKTBlendOneMinusSrcAlpha};
    bool m_bOpacityModifyRGB = false;
    tKTPositionType m_ePositionType = kKTPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kKTParticleModeGravity;
};

} // namespace kite
