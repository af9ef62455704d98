#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTArray;
class KTSpriteFrame;

// A sequence of animation frames, each lasting some delay units of delayPerUnit seconds,
// played loops times by one animate action.
class KTAnimation : public KTObject {
public:
    KTAnimation();
    ~KTAnimation() override;

    static KTAnimation* create();
    // Sprite frames of one delay unit each; the array may be null.
    static KTAnimation* createWithSpriteFrames(KTArray* spriteFrames, float delay = 0.0f);
    // Animation frames (copied), delay per unit and loops.
    static KTAnimation* create(KTArray* animationFrames, float delayPerUnit, unsigned int loops);

    bool init();
    bool initWithSpriteFrames(KTArray* spriteFrames, float delay = 0.0f);
    bool initWithAnimationFrames(KTArray* animationFrames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(KTSpriteFrame* frame);
    // False, with a log line, when the image cannot be loaded.
    bool addSpriteFrameWithFileName(const char* fileName);

    KTObject* copyWithZone(KTZone* zone) override;

    virtual float getTotalDelayUnits() { return m_totalDelayUnits; }
    virtual float getDelayPerUnit() { return m_delayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_delayPerUnit = delayPerUnit; }
    // Seconds: total delay units x delay per unit.
    virtual float getDuration();
    virtual KTArray* getFrames() { return m_frames; }
    virtual void setFrames(KTArray* frames);
    virtual bool getRestoreInitialFrame() { return m_restoreInitialFrame; }
    virtual void setRestoreInitialFrame(bool restore) { m_restoreInitialFrame = restore; }
    virtual unsigned int getLoops() { return m_loops; }
    virtual void setLoops(unsigned int loops) { m_loops = loops; }

private:
    float m_totalDelayUnits = 0.0f;
    float m_delayPerUnit = 0.0f;
    KTArray* m_frames = nullptr;
    bool m_restoreInitialFrame = false;
    unsigned int m_loops = 0;
};

} // namespace kite
