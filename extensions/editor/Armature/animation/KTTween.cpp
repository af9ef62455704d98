/*
 * Implements the per-bone tween that moves one bone through one movement track. play and
 * setBetween record a start frame in m_from and the difference to the target in m_between;
 * tweenNodeTo writes start plus percent times difference into the bone's tween data and marks the
 * bone dirty. During an entry phase the percent is eased with a sine curve; in running phases
 * updateFrameData finds the pair of key frames around the played time, queues their frame events
 * on the armature animation and applies the key frame's easing. Reaching a key frame switches
 * display, z-order, blend function and child movement through arriveKeyFrame.
 */
#include "extensions/editor/Armature/animation/KTTween.h"

#include <cmath>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/utils/KTEasingCurves.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

KTTween* KTTween::create(KTBone* bone) {
    return ktCreate<KTTween>(bone);
}

KTTween::KTTween() = default;

KTTween::~KTTween() {
    KT_SAFE_RELEASE(m_from);
    KT_SAFE_RELEASE(m_between);
}

// The bone's tween data must already exist; m_animation is only set when the bone already has an
// armature, and without it no frame events are queued.
bool KTTween::init(KTBone* bone) {
    KT_SAFE_RELEASE(m_from);
    KT_SAFE_RELEASE(m_between);
    m_from = new KTFrameData();
    m_between = new KTFrameData();
    m_bone = bone;
    m_tweenData = bone->getTweenData();
    m_tweenData->displayIndex = -1;
    if (bone->getArmature())
        m_animation = bone->getArmature()->getAnimation();
    return true;
}

void KTTween::play(KTMovementBoneData* track, int durationTo, int durationTween, int loop,
                   int tweenEasing) {
    KTProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    // The base play has set m_nextFrameIndex to durationTo, so the tween starts in the entry
    // blend.
    m_loopType = loop ? LOOP_ENTERING : ONCE_ENTERING;
    m_totalDuration = m_betweenDuration = m_fromIndex = m_toIndex = 0;

    // The previous track tells a replay of the same movement apart from a switch.
    KTMovementBoneData* previous = m_movementBoneData;
    m_movementBoneData = track;
    m_rawDuration = static_cast<int>(track->duration);

    KTFrameData* first = track->getFrameData(0);
    m_tweenData->displayIndex = first->displayIndex;

    // The tween data already holds the pose relative to the rest pose (the bone adds the rest
    // pose only into its world pose), so a blend starts from it as it is.
    if (m_rawDuration == 0 || track->frameList->count() == 1) {
        // A zero-length track or a single key frame is a still frame: it blends from the current
        // pose to the first frame unless durationTo is 0.
        m_loopType = STILL_FRAME;
        setBetween(durationTo == 0 ? first : m_tweenData, first);
        m_frameTweenEasing = 0;
    } else {
        // The duration is scaled by the track: 30 frames at scale 0.5 give 15.
        m_durationTween = static_cast<int>(durationTween * track->scale);
        if (loop && track->delay != 0) {
            // With a delay the target is the pose at 1 - delay into the track; a delay of 0.25
            // blends toward the pose at 0.75.
            tweenNodeTo(updateFrameData(1 - track->delay), m_between);
            setBetween(m_tweenData, m_between);
        } else {
            // Replaying the same track or a durationTo of 0 jumps to the first frame instead of
            // blending from the current pose.
            setBetween(track != previous && durationTo != 0 ? m_tweenData : first, first);
        }
    }
    // Writes the start pose at once so the bone shows it before the first update.
    tweenNodeTo(0);
}

void KTTween::gotoAndPlay(int frameIndex) {
    KTProcessBase::gotoFrame(frameIndex);
    m_totalDuration = m_betweenDuration = m_fromIndex = m_toIndex = 0;
    m_isPlaying = true;
    m_isPause = false;
    m_isComplete = false;
    m_currentPercent =
        m_rawDuration > 1 ? static_cast<float>(m_curFrameIndex) / (m_rawDuration - 1) : 0.0f;
    m_currentFrame = m_nextFrameIndex * m_currentPercent;
}

void KTTween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void KTTween::updateHandler() {
    if (m_currentPercent >= 1) {
        switch (m_loopType) {
            case ONCE_ENTERING:
                m_loopType = ONCE_RUNNING;
                // The overshoot of the entry blend is rescaled to the movement phase: a percent of
                // 1.4 over a 10-frame blend with a durationTween of 20 gives 0.2.
                m_currentPercent = m_durationTween <= 0 ? 1.0f
                                                        : (m_currentPercent - 1) *
                                                              m_nextFrameIndex / m_durationTween;
                if (m_currentPercent >= 1) {
                    m_currentPercent = 1;
                    m_isComplete = true;
                    m_isPlaying = false;
                } else {
                    m_nextFrameIndex = m_durationTween;
                    m_currentFrame = m_currentPercent * m_nextFrameIndex;
                    // Zeroing the cached interval forces updateFrameData to search key frames
                    // again.
                    m_totalDuration = m_betweenDuration = m_fromIndex = m_toIndex = 0;
                }
                break;
            case ONCE_RUNNING:
            case STILL_FRAME:
                m_currentPercent = 1;
                m_isComplete = true;
                m_isPlaying = false;
                break;
            case LOOP_ENTERING:
                m_loopType = LOOPING;
                m_nextFrameIndex = m_durationTween > 0 ? m_durationTween : 1;
                if (m_movementBoneData->delay != 0) {
                    // A delayed track starts each loop part way in, matching the pose play
                    // targeted.
                    m_currentFrame = (1 - m_movementBoneData->delay) * m_nextFrameIndex;
                    m_currentPercent = m_currentFrame / m_nextFrameIndex;
                } else {
                    m_currentPercent = 0;
                    m_currentFrame = 0;
                }
                m_totalDuration = m_betweenDuration = m_fromIndex = m_toIndex = 0;
                break;
            default:
                // Each wrap of a running loop drops the cached interval so the key frame search
                // runs again.
                m_currentFrame = std::fmod(m_currentFrame, static_cast<float>(m_nextFrameIndex));
                m_totalDuration = 0;
                m_betweenDuration = 0;
                break;
        }
    }

    if (m_loopType < 0 && m_currentPercent < 1)
        m_currentPercent = static_cast<float>(std::sin(m_currentPercent * 3.14159265358979 / 2));

    float percent = m_currentPercent;
    // Running phases map the percent onto key frames; entry phases blend straight between m_from
    // and the target.
    if (m_loopType >= 0)
        percent = updateFrameData(percent);
    // A key frame with no tween holds its pose until the next key frame.
    if (m_frameTweenEasing != KT_EASING_NO_TWEEN)
        tweenNodeTo(percent);
}

void KTTween::setBetween(KTFrameData* from, KTFrameData* to, bool limit) {
    // When from has no display but to has one, the tween starts at to.
    if (from->displayIndex < 0 && to->displayIndex >= 0) {
        m_from->copy(to);
        m_between->subtract(to, to, limit);
    } else if (to->displayIndex < 0 && from->displayIndex >= 0) {
        m_from->copy(from);
        m_between->subtract(to, to, limit);
    } else {
        m_from->copy(from);
        m_between->subtract(from, to, limit);
    }
    // A frame not yet marked as tweening is copied whole into the tween data, which is then
    // flagged so later calls only interpolate.
    if (!from->isTween) {
        m_tweenData->copy(from);
        m_tweenData->isTween = true;
    }
    arriveKeyFrame(from);
}

void KTTween::arriveKeyFrame(KTFrameData* keyFrame) {
    KTDisplayManager* displayManager = m_bone->getDisplayManager();
    // A forced display change on the display manager wins over the key frame's display index.
    if (!displayManager->isForceChangeDisplay())
        displayManager->changeDisplayByIndex(keyFrame->displayIndex, false);
    m_tweenData->zOrder = keyFrame->zOrder;
    m_bone->updateZOrder();
    m_bone->setBlendFunc(keyFrame->blendFunc);
    KTArmature* child = m_bone->getChildArmature();
    // A child armature plays the key frame's movement with all of its own defaults.
    if (child && !keyFrame->movementName.empty())
        child->getAnimation()->play(keyFrame->movementName.c_str(), -1, -1, -1, 10000);
}

KTFrameData* KTTween::tweenNodeTo(float percent, KTFrameData* node) {
    if (!node)
        node = m_tweenData;
    // Until m_from is marked as tweening the pose stays at the start frame.
    if (!m_from->isTween)
        percent = 0;
    node->x = m_from->x + percent * m_between->x;
    node->y = m_from->y + percent * m_between->y;
    node->scaleX = m_from->scaleX + percent * m_between->scaleX;
    node->scaleY = m_from->scaleY + percent * m_between->scaleY;
    node->skewX = m_from->skewX + percent * m_between->skewX;
    node->skewY = m_from->skewY + percent * m_between->skewY;
    m_bone->setTransformDirty(true);
    // Colour is only written when the difference carries a colour transform.
    if (m_between->hasColorTransform)
        tweenColorTo(percent, node);
    return node;
}

void KTTween::tweenColorTo(float percent, KTFrameData* node) {
    // Channels are truncated toward zero when converted to int.
    node->a = static_cast<int>(m_from->a + percent * m_between->a);
    node->r = static_cast<int>(m_from->r + percent * m_between->r);
    node->g = static_cast<int>(m_from->g + percent * m_between->g);
    node->b = static_cast<int>(m_from->b + percent * m_between->b);
    m_bone->updateColor();
}

float KTTween::updateFrameData(float currentPercent) {
    // For a delayed track a percent past 1 wraps back into the track.
    if (currentPercent > 1 && m_movementBoneData->delay != 0)
        currentPercent = std::fmod(currentPercent, 1.0f);

    // Example: raw duration 31 at percent 0.5 means 15 frames played.
    float playedTime = (m_rawDuration - 1) * currentPercent;
    KTArray* frames = m_movementBoneData->frameList;
    int length = static_cast<int>(frames->count());

    // The cached key frame interval is reused while the played time stays inside it; only leaving
    // it starts a new search.
    if (playedTime < m_totalDuration || playedTime >= m_totalDuration + m_betweenDuration) {
        auto* first = static_cast<KTFrameData*>(frames->objectAtIndex(0));
        auto* last = static_cast<KTFrameData*>(frames->objectAtIndex(length - 1));
        // Before the first key frame the pose is held at that frame.
        if (playedTime < first->frameIndex) {
            setBetween(first, first);
            return m_currentPercent;
        }
        if (playedTime >= last->frameIndex) {
            // The first time the played time passes the last key frame the search runs once; later
            // calls hold the last frame.
            if (m_passLastFrame) {
                setBetween(last, last);
                return m_currentPercent;
            }
            m_passLastFrame = true;
        } else {
            m_passLastFrame = false;
        }

        KTFrameData* from = nullptr;
        KTFrameData* to = nullptr;
        // Key frames out of order (a damaged file) can hold no interval for the time: one lap
        // over the list is enough for ordered ones.
        for (int steps = 0; steps <= length; ++steps) {
            // The search continues from the last target and wraps to index 0 after the final key
            // frame.
            m_fromIndex = m_toIndex;
            from = static_cast<KTFrameData*>(frames->objectAtIndex(m_fromIndex));
            m_totalDuration = from->frameIndex;
            m_toIndex = m_fromIndex + 1;
            if (m_toIndex >= length)
                m_toIndex = 0;
            to = static_cast<KTFrameData*>(frames->objectAtIndex(m_toIndex));

            // Every key frame visited with an event name queues that event, unless frame events
            // are being ignored.
            if (!from->eventName.empty() && m_animation && !m_animation->isIgnoreFrameEvent())
                m_animation->frameEvent(m_bone, from->eventName.c_str(), from->frameIndex,
                                        static_cast<int>(playedTime));

            if (playedTime == from->frameIndex || (m_passLastFrame && m_fromIndex == length - 1))
                break;
            if (!(playedTime < from->frameIndex || playedTime >= to->frameIndex))
                break;
        }

        // Example: key frames at 10 and 20 give an interval of 10, and a played time of 15 then
        // yields a local percent of 0.5.
        m_betweenDuration = to->frameIndex - from->frameIndex;
        m_frameTweenEasing = from->tweenEasing;
        setBetween(from, to, false);
    }

    float p = m_betweenDuration == 0 ? 0 : (playedTime - m_totalDuration) / m_betweenDuration;
    // A key frame with linear easing defers to the easing given to play.
    int type = m_frameTweenEasing != KT_EASING_LINEAR ? m_frameTweenEasing : m_tweenEasing;
    // No curve is applied after the last key frame is passed.
    if (type != KT_EASING_NO_TWEEN && type != KT_EASING_LINEAR && !m_passLastFrame)
        p = KTEasingCurves::tweenTo(p, type, m_from->easingParams, m_from->easingParamCount);
    return p;
}

} // namespace kite::extension
