#pragma once

#include <vector>

#include "kite/actions/KTActionInterval.h"

namespace kite {

class KTAnimation;
class KTSpriteFrame;

// Plays an animation's frames on a sprite target, loops times over its duration.
class KTAnimate : public KTActionInterval {
public:
    KTAnimate();
    ~KTAnimate() override;

    // Null when the animation is null.
    static KTAnimate* create(KTAnimation* animation);
    bool initWithAnimation(KTAnimation* animation);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    void update(float time) override;
    KTActionInterval* reverse() override;

    virtual KTAnimation* getAnimation();
    virtual void setAnimation(KTAnimation* animation);

    // Share of the animation before each frame starts, one per frame.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

protected:
    KTAnimation* m_animation = nullptr;
    std::vector<float> m_splitTimes;
    int m_nextFrame = 0;
    KTSpriteFrame* m_origFrame = nullptr;
    unsigned int m_executedLoops = 0;
};

} // namespace kite
