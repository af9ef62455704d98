/*
 * Plays an animation's frames on a sprite. initWithAnimation turns the frames' delay units into
 * start shares of one loop. update turns overall progress into a loop number and progress within
 * that loop, then shows every frame whose start share has passed, going on from m_nextFrame.
 * startWithTarget keeps the sprite's current frame when the animation asks for it to be restored,
 * and stop puts that frame back.
 */
#include "kite/actions/KTAnimate.h"

#include <cmath>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationFrame.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"

namespace kite {

KTAnimate::KTAnimate() = default;

KTAnimate::~KTAnimate() {
    KT_SAFE_RELEASE(m_animation);
    KT_SAFE_RELEASE(m_origFrame);
}

KTAnimate* KTAnimate::create(KTAnimation* animation) {
    return ktCreateWith<KTAnimate>(
        [&](KTAnimate* animate) { return animate->initWithAnimation(animation); });
}

// The duration is one loop times the loop count. Each split is the delay units before the frame
// divided by the total units. For example, delay units 1, 2 and 1 give splits 0, 0.25 and 0.75,
// whatever the loop's duration.
bool KTAnimate::initWithAnimation(KTAnimation* animation) {
    if (!animation)
        return false;
    float singleDuration = animation->getDuration();
    initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    m_nextFrame = 0;
    setAnimation(animation);
    KT_SAFE_RELEASE_NULL(m_origFrame);
    m_executedLoops = 0;

    KTArray* frames = animation->getFrames();
    unsigned int count = frames ? frames->count() : 0;
    m_splitTimes.clear();
    m_splitTimes.reserve(count);

    float accumUnitsOfTime = 0.0f;
    float newUnitOfTimeValue = singleDuration / animation->getTotalDelayUnits();
    for (unsigned int i = 0; i < count; ++i) {
        auto* frame = static_cast<KTAnimationFrame*>(frames->objectAtIndex(i));
        m_splitTimes.push_back((accumUnitsOfTime * newUnitOfTimeValue) / singleDuration);
        accumUnitsOfTime += frame->getDelayUnits();
    }
    return true;
}

KTAnimation* KTAnimate::getAnimation() {
    return m_animation;
}

void KTAnimate::setAnimation(KTAnimation* animation) {
    if (m_animation == animation)
        return;
    KT_SAFE_RETAIN(animation);
    KT_SAFE_RELEASE(m_animation);
    m_animation = animation;
}

// The animation is copied, not shared. A zone that already holds a copy comes from a subclass's
// copyWithZone; otherwise a zone is made here and deleted.
KTObject* KTAnimate::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTAnimate* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTAnimate*>(zone->m_copyObject);
    } else {
        copy = new KTAnimate();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithAnimation(static_cast<KTAnimation*>(m_animation->copy()->autorelease()));
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTAnimate::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    KT_SAFE_RELEASE_NULL(m_origFrame);
    // A target that is not a sprite runs the action without showing any frame.
    auto* sprite = dynamic_cast<KTSprite*>(target);
    if (!sprite)
        KTLog("an animate action needs a sprite to run on");
    if (sprite && m_animation->getRestoreInitialFrame()) {
        m_origFrame = sprite->displayFrame();
        KT_SAFE_RETAIN(m_origFrame);
    }
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void KTAnimate::stop() {
    if (m_animation->getRestoreInitialFrame() && m_target) {
        if (auto* sprite = dynamic_cast<KTSprite*>(m_target))
            sprite->setDisplayFrame(m_origFrame);
    }
    KTActionInterval::stop();
}

// For example, with 3 loops, t = 0.5 becomes 1.5: loop 1 is past the loops already run, so frames
// restart from the first and the loop time is 0.5. At t = 1 the scaling is skipped, so every
// remaining frame is shown.
void KTAnimate::update(float t) {
    if (t < 1.0f) {
        t *= static_cast<float>(m_animation->getLoops());
        // A new loop starts the frames again from the first. Eases may pass progress below 0:
        // that is still the first loop.
        unsigned int loopNumber = t > 0.0f ? static_cast<unsigned int>(t) : 0u;
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            m_executedLoops++;
        }
        t = std::fmod(t, 1.0f);
    }

    // Only sprites show frames; a frame list changed while running must not be read past its end.
    auto* sprite = dynamic_cast<KTSprite*>(m_target);
    KTArray* frames = m_animation->getFrames();
    if (!sprite || !frames)
        return;
    unsigned int count = frames->count();
    if (count > m_splitTimes.size())
        count = static_cast<unsigned int>(m_splitTimes.size());

    // Stops at the first frame that starts later. With splits 0, 0.25 and 0.75 and t = 0.5, frames
    // 0 and 1 are set, and m_nextFrame becomes 2.
    for (unsigned int i = static_cast<unsigned int>(m_nextFrame); i < count; ++i) {
        if (m_splitTimes[i] > t)
            break;
        auto* frame = static_cast<KTAnimationFrame*>(frames->objectAtIndex(i));
        sprite->setDisplayFrame(frame->getSpriteFrame());
        m_nextFrame = static_cast<int>(i) + 1;
    }
}

// Copies the frames from last to first, stopping at the first null. The delay per unit, the loop
// count and the restore flag are kept.
KTActionInterval* KTAnimate::reverse() {
    KTArray* frames = m_animation->getFrames();
    KTArray* newFrames = KTArray::createWithCapacity(frames ? frames->count() : 0);
    if (frames) {
        for (unsigned int i = frames->count(); i > 0; --i) {
            KTObject* frame = frames->objectAtIndex(i - 1);
            if (!frame)
                break;
            newFrames->addObject(frame->copy()->autorelease());
        }
    }
    KTAnimation* newAnimation =
        KTAnimation::create(newFrames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    newAnimation->setRestoreInitialFrame(m_animation->getRestoreInitialFrame());
    return KTAnimate::create(newAnimation);
}

} // namespace kite
