/*
 * Implements the animation step. initWithSpriteFrame goes through the setters, which hold the
 * sprite frame and the user-info dictionary until the destructor releases them. Copying builds a
 * new frame, or fills the zone's object, with copies of both held objects and the same delay
 * units.
 */
#include "kite/sprites/KTAnimationFrame.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/sprites/KTSpriteFrame.h"

namespace kite {

KTAnimationFrame::KTAnimationFrame() = default;

KTAnimationFrame::~KTAnimationFrame() {
    KT_SAFE_RELEASE(m_spriteFrame);
    KT_SAFE_RELEASE(m_userInfo);
}

bool KTAnimationFrame::initWithSpriteFrame(KTSpriteFrame* spriteFrame, float delayUnits,
                                           KTDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void KTAnimationFrame::setSpriteFrame(KTSpriteFrame* spriteFrame) {
    if (spriteFrame == m_spriteFrame)
        return;
    KT_SAFE_ASSIGN_RETAIN(m_spriteFrame, spriteFrame);
}

void KTAnimationFrame::setUserInfo(KTDictionary* userInfo) {
    if (userInfo == m_userInfo)
        return;
    KT_SAFE_ASSIGN_RETAIN(m_userInfo, userInfo);
}

KTObject* KTAnimationFrame::copyWithZone(KTZone* zone) {
    KTAnimationFrame* copy = nullptr;
    KTZone* newZone = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTAnimationFrame*>(zone->m_copyObject);
    } else {
        copy = new KTAnimationFrame();
        newZone = new KTZone(copy);
    }
    // A frame without a sprite frame copies as one without.
    KTSpriteFrame* spriteFrame =
        m_spriteFrame ? static_cast<KTSpriteFrame*>(m_spriteFrame->copy()) : nullptr;
    // The user info is copied as well, and a null stays null.
    KTDictionary* userInfo = m_userInfo ? static_cast<KTDictionary*>(m_userInfo->copy()) : nullptr;
    copy->initWithSpriteFrame(spriteFrame, m_delayUnits, userInfo);
    // The local references are released once initWithSpriteFrame has passed them to the setters,
    // leaving the copy as their holder.
    KT_SAFE_RELEASE(spriteFrame);
    KT_SAFE_RELEASE(userInfo);
    delete newZone;
    return copy;
}

} // namespace kite
