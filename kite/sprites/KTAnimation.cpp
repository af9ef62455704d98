/*
 * Builds and copies animations, each a list of animation frames with their own delay units, plus a
 * delay per unit and a loop count. Sprite frames are wrapped as animation frames of one unit each,
 * while animation frames passed in are copied. Every added frame adds its units to a running
 * total, which getDuration multiplies by the delay per unit. The frames array is installed through
 * setFrames and released in the destructor.
 */
#include "kite/sprites/KTAnimation.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/sprites/KTAnimationFrame.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

KTAnimation::KTAnimation() = default;

KTAnimation::~KTAnimation() {
    KT_SAFE_RELEASE(m_frames);
}

KTAnimation* KTAnimation::create() {
    return ktCreateWith<KTAnimation>([&](KTAnimation* animation) { return animation->init(); });
}

KTAnimation* KTAnimation::createWithSpriteFrames(KTArray* spriteFrames, float delay) {
    return ktCreateWith<KTAnimation>([&](KTAnimation* animation) {
        return animation->initWithSpriteFrames(spriteFrames, delay);
    });
}

KTAnimation* KTAnimation::create(KTArray* animationFrames, float delayPerUnit, unsigned int loops) {
    return ktCreateWith<KTAnimation>([&](KTAnimation* animation) {
        return animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
    });
}

bool KTAnimation::init() {
    // An empty animation: the null array adds no frames, the delay is 0 and the loop count is 1.
    return initWithSpriteFrames(nullptr, 0.0f);
}

bool KTAnimation::initWithSpriteFrames(KTArray* spriteFrames, float delay) {
    // Loops are fixed at 1 here; only initWithAnimationFrames takes a loop count.
    m_loops = 1;
    m_delayPerUnit = delay;
    // A fresh array is installed before the loop so that frames are appended straight to m_frames.
    KTArray* frames = KTArray::create();
    setFrames(frames);
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(spriteFrames, obj) {
        KTAnimationFrame* frame = new KTAnimationFrame();
        // Each sprite frame lasts one unit and carries no user info, so n sprite frames give n
        // units; 4 frames at a delay of 0.1 last 0.4 s.
        frame->initWithSpriteFrame(static_cast<KTSpriteFrame*>(obj), 1.0f, nullptr);
        m_frames->addObject(frame);
        // The creating reference is dropped now that the array holds the frame.
        frame->release();
        m_totalDelayUnits += 1.0f;
    }
    return true;
}

bool KTAnimation::initWithAnimationFrames(KTArray* animationFrames, float delayPerUnit,
                                          unsigned int loops) {
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;

    // Every frame is copied, so later changes to the caller's frames leave this animation alone.
    KTArray* frames = KTArray::createWithCapacity(animationFrames ? animationFrames->count() : 1);
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(animationFrames, obj) {
        KTObject* copy = obj->copy();
        // A frame whose copy comes back null is left out, so the new list can be shorter than the
        // source.
        if (copy) {
            frames->addObject(copy);
            copy->release();
        }
    }
    setFrames(frames);

    // Units are summed over the copies: frames of 1, 2 and 1 units with delayPerUnit 0.1 give 4
    // units, which is 0.4 s.
    KTARRAY_FOREACH(m_frames, obj) {
        m_totalDelayUnits += static_cast<KTAnimationFrame*>(obj)->getDelayUnits();
    }
    return true;
}

void KTAnimation::setFrames(KTArray* frames) {
    if (frames == m_frames)
        return;
    KT_SAFE_ASSIGN_RETAIN(m_frames, frames);
}

void KTAnimation::addSpriteFrame(KTSpriteFrame* spriteFrame) {
    KTAnimationFrame* frame = new KTAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, 1.0f, nullptr);
    // Needs m_frames to exist, which each init sets up; a sprite frame added here lasts one unit.
    m_frames->addObject(frame);
    frame->release();
    m_totalDelayUnits += 1.0f;
}

bool KTAnimation::addSpriteFrameWithFileName(const char* fileName) {
    KTTexture2D* texture =
        fileName ? KTTextureCache::sharedTextureCache()->addImage(fileName) : nullptr;
    if (!texture) {
        KTLog("animation frame image %s could not be loaded", fileName ? fileName : "(null)");
        return false;
    }
    // The whole texture becomes the frame, with the rect taken from its content size.
    KTRect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    addSpriteFrame(KTSpriteFrame::createWithTexture(texture, rect));
    return true;
}

float KTAnimation::getDuration() {
    // Seconds for a single pass: the loop count is not included.
    return m_totalDelayUnits * m_delayPerUnit;
}

KTObject* KTAnimation::copyWithZone(KTZone* zone) {
    KTAnimation* copy = nullptr;
    // When the zone carries an object, that object is filled in instead of allocating a new one.
    if (zone && zone->m_copyObject)
        copy = static_cast<KTAnimation*>(zone->m_copyObject);
    else
        copy = new KTAnimation();
    copy->initWithAnimationFrames(m_frames, m_delayPerUnit, m_loops);
    // initWithAnimationFrames leaves the restore flag alone, so it is copied separately.
    copy->setRestoreInitialFrame(m_restoreInitialFrame);
    return copy;
}

} // namespace kite
