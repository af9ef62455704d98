/*
 * Declares one animation step: it holds a sprite frame and an optional user-info dictionary and
 * stores how many delay units the step lasts.
 */
#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;
class KTSpriteFrame;

// One step of an animation: a sprite frame shown for a number of delay units.
class KTAnimationFrame : public KTObject {
public:
    KTAnimationFrame();
    ~KTAnimationFrame() override;

    bool initWithSpriteFrame(KTSpriteFrame* spriteFrame, float delayUnits, KTDictionary* userInfo);

    KTObject* copyWithZone(KTZone* zone) override;

    virtual KTSpriteFrame* getSpriteFrame() { return m_spriteFrame; }
    virtual void setSpriteFrame(KTSpriteFrame* spriteFrame);
    virtual float getDelayUnits() { return m_delayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_delayUnits = delayUnits; }
    virtual KTDictionary* getUserInfo() { return m_userInfo; }
    virtual void setUserInfo(KTDictionary* userInfo);

private:
    KTSpriteFrame* m_spriteFrame = nullptr;
    // Scaled by the owning animation's delay per unit: 2 units at 0.1 s are shown for 0.2 s.
    float m_delayUnits = 0.0f;
    KTDictionary* m_userInfo = nullptr;
};

} // namespace kite
