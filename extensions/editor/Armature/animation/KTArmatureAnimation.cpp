/*
 * Implements the armature's animation player. play resolves a movement, fills defaulted arguments
 * from the movement data, starts the shared timeline in KTProcessBase and then starts the tween of
 * each bone that has a non-empty track, keeping those tweens in m_tweenList. Each update advances
 * the player's timeline, then every listed tween, and only then delivers the frame and movement
 * events queued meanwhile, so callbacks see finished poses. When a movement that plays once
 * completes, the state machine in updateHandler moves on through the name list set by the playWith
 * methods.
 */
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

#include <cmath>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTTween.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"

namespace kite::extension {

KTArmatureAnimation* KTArmatureAnimation::create(KTArmature* armature) {
    return ktCreate<KTArmatureAnimation>(armature);
}

KTArmatureAnimation::KTArmatureAnimation() = default;

// m_armature and the callback targets are not released here because they are never retained.
KTArmatureAnimation::~KTArmatureAnimation() {
    KT_SAFE_RELEASE(m_tweenList);
    KT_SAFE_RELEASE(m_animationData);
    KT_SAFE_RELEASE(m_userObject);
}

bool KTArmatureAnimation::init(KTArmature* armature) {
    m_armature = armature;
    // Releasing first lets init run again on the same object without leaking the previous list.
    KT_SAFE_RELEASE(m_tweenList);
    m_tweenList = new KTArray();
    m_tweenList->init();
    return true;
}

void KTArmatureAnimation::setAnimationData(KTAnimationData* data) {
    // Reassigning the current data is a no-op because of this identity check.
    if (data != m_animationData)
        KT_SAFE_ASSIGN_RETAIN(m_animationData, data);
}

void KTArmatureAnimation::setUserObject(KTObject* userObject) {
    if (userObject != m_userObject)
        KT_SAFE_ASSIGN_RETAIN(m_userObject, userObject);
}

int KTArmatureAnimation::getMovementCount() {
    return m_animationData ? m_animationData->getMovementCount() : 0;
}

void KTArmatureAnimation::pause() {
    KTObject* obj = nullptr;
    // Only tweens in the list, those started by the last play, are paused; other bones' tweens
    // keep their own state.
    KTARRAY_FOREACH(m_tweenList, obj) {
        static_cast<KTTween*>(obj)->pause();
    }
    KTProcessBase::pause();
}

void KTArmatureAnimation::resume() {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_tweenList, obj) {
        static_cast<KTTween*>(obj)->resume();
    }
    KTProcessBase::resume();
}

void KTArmatureAnimation::stop() {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_tweenList, obj) {
        static_cast<KTTween*>(obj)->stop();
    }
    // After stop the list is empty, so pause, resume and update touch no tween until the next
    // play.
    m_tweenList->removeAllObjects();
    KTProcessBase::stop();
}

void KTArmatureAnimation::setSpeedScale(float speedScale) {
    if (speedScale == m_speedScale)
        return;
    m_speedScale = speedScale;
    // The effective scale is the speed times the current movement's scale: a speed of 2 on a
    // movement scaled 0.5 gives 1.
    m_processScale = m_movementData ? speedScale * m_movementData->scale : speedScale;
    KTDictElement* element = nullptr;
    // Every bone's tween is rescaled, not only those in the tween list, and so is each child
    // armature's animation.
    KTDICT_FOREACH(m_armature->getBoneDic(), element) {
        auto* bone = static_cast<KTBone*>(element->getObject());
        bone->getTween()->setProcessScale(m_processScale);
        if (KTArmature* child = bone->getChildArmature())
            child->getAnimation()->setProcessScale(m_processScale);
    }
}

void KTArmatureAnimation::play(const char* movementName, int durationTo, int durationTween,
                               int loop, int tweenEasing) {
    // Both a missing animation data object and a null name end in the log line below.
    KTMovementData* movement =
        m_animationData && movementName ? m_animationData->getMovement(movementName) : nullptr;
    if (!movement) {
        KTLog("Armature: \"%s\" has no movement \"%s\"",
              m_animationData ? m_animationData->name.c_str() : "",
              movementName ? movementName : "(null)");
        return;
    }
    m_movementData = movement;
    m_rawDuration = movement->duration;
    m_movementID = movementName;
    m_processScale = m_speedScale * movement->scale;

    // Example: play("walk") on a movement with durationTween 0 and duration 30 ends with
    // durationTween 30, since 0 means "the whole movement".
    if (durationTo == -1)
        durationTo = movement->durationTo;
    if (durationTween == -1)
        durationTween = movement->durationTween;
    if (durationTween == 0)
        durationTween = movement->duration;
    if (tweenEasing == 10000)
        tweenEasing = movement->tweenEasing;
    // A negative loop argument takes the movement's own loop flag as 1 or 0.
    if (loop < 0)
        loop = movement->loop ? 1 : 0;

    // A direct play cancels any running name list; updateMovementList sets this flag back after
    // its own play calls.
    m_onMovementList = false;
    // The base play sets m_nextFrameIndex to durationTo, so the first phase is a blend in lasting
    // durationTo frames.
    KTProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    // A zero-length movement becomes a still frame and m_durationTween is left as it was.
    if (m_rawDuration == 0) {
        m_loopType = STILL_FRAME;
    } else {
        m_loopType = loop ? LOOP_ENTERING : ONCE_ENTERING;
        m_durationTween = durationTween;
    }

    // The list is rebuilt on every play, so it only holds tweens of bones with a track in this
    // movement.
    m_tweenList->removeAllObjects();
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(m_armature->getBoneDic(), element) {
        auto* bone = static_cast<KTBone*>(element->getObject());
        KTMovementBoneData* track = movement->getMovementBoneData(element->getStrKey());
        KTTween* tween = bone->getTween();
        if (track && track->frameList->count() > 0) {
            m_tweenList->addObject(tween);
            // Each track's duration is overwritten with the movement's, so every tween measures
            // its percent over the same raw length.
            track->duration = static_cast<float>(movement->duration);
            tween->play(track, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(m_processScale);
            if (KTArmature* child = bone->getChildArmature())
                child->getAnimation()->setProcessScale(m_processScale);
        } else if (!bone->isIgnoreMovementBoneData()) {
            // A bone without a track is hidden with display index -1 and its tween stopped, unless
            // it is set to ignore movement bone data.
            bone->getDisplayManager()->changeDisplayByIndex(-1, false);
            tween->stop();
        }
    }
    // An update of zero seconds applies the starting poses at once instead of waiting for the next
    // frame.
    m_armature->update(0);
}

void KTArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop,
                                      int tweenEasing) {
    playWithIndex(index, durationTo, durationTween, loop, tweenEasing);
}

void KTArmatureAnimation::playWithIndex(int index, int durationTo, int durationTween, int loop,
                                        int tweenEasing) {
    // Out-of-range indexes are logged and ignored, leaving the current movement playing.
    if (index < 0 || index >= getMovementCount()) {
        KTLog("Armature: movement index %d is outside the %d movements of \"%s\"", index,
              getMovementCount(), m_animationData ? m_animationData->name.c_str() : "");
        return;
    }
    play(m_animationData->movementNames[index].c_str(), durationTo, durationTween, loop,
         tweenEasing);
}

void KTArmatureAnimation::playWithNames(const std::vector<std::string>& names, int durationTo,
                                        bool loop) {
    // An empty list is stored but plays nothing, because updateMovementList returns at once and
    // the current movement keeps running.
    m_movementList = names;
    m_movementListLoop = loop;
    m_movementListDurationTo = durationTo;
    m_onMovementList = true;
    m_movementIndex = 0;
    updateMovementList();
}

void KTArmatureAnimation::playWithIndexes(const std::vector<int>& indexes, int durationTo,
                                          bool loop) {
    std::vector<std::string> names;
    for (int index : indexes) {
        // Indexes outside the movement list are skipped.
        if (index >= 0 && index < getMovementCount())
            names.push_back(m_animationData->movementNames[index]);
    }
    playWithNames(names, durationTo, loop);
}

void KTArmatureAnimation::playWithNameArray(KTArray* array, int durationTo, bool loop) {
    std::vector<std::string> names;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(array, obj) {
        // Entries that are not KTString objects are skipped.
        if (auto* s = dynamic_cast<KTString*>(obj))
            names.push_back(s->getCString());
    }
    playWithNames(names, durationTo, loop);
}

void KTArmatureAnimation::playWithIndexArray(KTArray* array, int durationTo, bool loop) {
    std::vector<int> indexes;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(array, obj) {
        if (auto* i = dynamic_cast<KTInteger*>(obj))
            indexes.push_back(i->getValue());
    }
    // Entries that are not KTInteger objects are skipped; out-of-range values are dropped by
    // playWithIndexes.
    playWithIndexes(indexes, durationTo, loop);
}

// Each listed movement is played once, with loop 0, the list's durationTo and the movement's own
// durationTween and easing; completion of that pass calls back here for the next name.
void KTArmatureAnimation::updateMovementList() {
    if (!m_onMovementList || m_movementList.empty())
        return;
    if (m_movementListLoop) {
        std::string name = m_movementList[m_movementIndex];
        play(name.c_str(), m_movementListDurationTo, -1, 0, 10000);
        // In loop mode the index wraps: with 3 names the order is 0, 1, 2, 0, 1 and so on.
        m_movementIndex = (m_movementIndex + 1) % m_movementList.size();
        // play cleared the flag, so it is restored to keep the list going.
        m_onMovementList = true;
    } else if (m_movementIndex < m_movementList.size()) {
        std::string name = m_movementList[m_movementIndex];
        play(name.c_str(), m_movementListDurationTo, -1, 0, 10000);
        ++m_movementIndex;
        m_onMovementList = true;
    }
}

void KTArmatureAnimation::gotoAndPlay(int frameIndex) {
    // frameIndex must lie in [0, duration) of the current movement; anything else, or no movement,
    // is ignored.
    if (!m_movementData || frameIndex < 0 || frameIndex >= m_movementData->duration)
        return;
    // Frame events are suppressed while the tweens jump, so key frames skipped over queue no
    // events; the previous setting is restored at the end.
    bool ignoreFrameEvent = m_ignoreFrameEvent;
    m_ignoreFrameEvent = true;
    m_isPlaying = true;
    m_isPause = false;
    m_isComplete = false;
    // gotoFrame leaves any entry phase and sets m_nextFrameIndex to m_durationTween.
    KTProcessBase::gotoFrame(frameIndex);
    // A one-frame movement has nowhere to go: it sits at its start.
    int span = m_movementData->duration - 1;
    // Example: duration 31 and frame 15 give a percent of 0.5; with a durationTween of 30 the
    // current frame becomes 15.
    m_currentPercent = span > 0 ? static_cast<float>(m_curFrameIndex) / span : 0.0f;
    m_currentFrame = m_nextFrameIndex * m_currentPercent;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_tweenList, obj) {
        static_cast<KTTween*>(obj)->gotoAndPlay(frameIndex);
    }
    m_armature->update(0);
    m_ignoreFrameEvent = ignoreFrameEvent;
}

void KTArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // gotoAndPlay sets the playing flags, so pausing has to come after it.
    pause();
}

std::string KTArmatureAnimation::getCurrentMovementID() {
    // A completed movement reports an empty ID even though m_movementID still holds its name.
    if (m_isComplete)
        return "";
    return m_movementID;
}

void KTArmatureAnimation::setMovementEventCallFunc(KTObject* target,
                                                   SEL_MovementEventCallFunc callFunc) {
    m_movementEventTarget = target;
    m_movementEventCallFunc = callFunc;
}

void KTArmatureAnimation::setFrameEventCallFunc(KTObject* target, SEL_FrameEventCallFunc callFunc) {
    m_frameEventTarget = target;
    m_frameEventCallFunc = callFunc;
}

void KTArmatureAnimation::movementEvent(KTArmature* armature, MovementEventType type,
                                        const char* movementID) {
    // Events raised while no callback is registered are dropped here, not queued for later.
    if (!m_movementEventTarget || !m_movementEventCallFunc)
        return;
    m_movementEventQueue.emplace_back();
    KTMovementEvent& e = m_movementEventQueue.back();
    e.armature = armature;
    e.movementType = type;
    e.movementID = movementID;
}

void KTArmatureAnimation::frameEvent(KTBone* bone, const char* frameEventName, int originFrameIndex,
                                     int currentFrameIndex) {
    if (!m_frameEventTarget || !m_frameEventCallFunc)
        return;
    m_frameEventQueue.emplace_back();
    KTFrameEvent& e = m_frameEventQueue.back();
    e.bone = bone;
    e.frameEventName = frameEventName;
    e.originFrameIndex = originFrameIndex;
    e.currentFrameIndex = currentFrameIndex;
}

void KTArmatureAnimation::update(float dt) {
    KTProcessBase::update(dt);
    KTObject* obj = nullptr;
    // Tweens advance after the player's own timeline, so their poses are written before any event
    // is delivered.
    KTARRAY_FOREACH(m_tweenList, obj) {
        static_cast<KTTween*>(obj)->update(dt);
    }
    deliverEvents();
}

void KTArmatureAnimation::deliverEvents() {
    // A callback may play (which runs a nested update that delivers the rest) or add events:
    // each record is copied out before its call.
    while (m_frameEventHead < m_frameEventQueue.size()) {
        KTFrameEvent e = m_frameEventQueue[m_frameEventHead++];
        // The check is repeated because a callback may clear or change the registration.
        if (m_frameEventTarget && m_frameEventCallFunc) {
            // While a frame callback runs, tweens queue no frame events; the flag goes back to
            // false, not to its earlier value.
            m_ignoreFrameEvent = true;
            (m_frameEventTarget->*m_frameEventCallFunc)(e.bone, e.frameEventName.c_str(),
                                                        e.originFrameIndex, e.currentFrameIndex);
            m_ignoreFrameEvent = false;
        }
    }
    // If a nested update already drained the queue, the head equals the size and this clearing
    // simply resets it.
    m_frameEventQueue.clear();
    m_frameEventHead = 0;

    // Movement events are delivered only after all frame events of the same update.
    while (m_movementEventHead < m_movementEventQueue.size()) {
        KTMovementEvent e = m_movementEventQueue[m_movementEventHead++];
        if (m_movementEventTarget && m_movementEventCallFunc)
            (m_movementEventTarget->*m_movementEventCallFunc)(e.armature, e.movementType,
                                                              e.movementID.c_str());
    }
    m_movementEventQueue.clear();
    m_movementEventHead = 0;
}

void KTArmatureAnimation::updateHandler() {
    // The state machine only acts when the current phase has reached its end, a percent of 1 or
    // more.
    if (m_currentPercent < 1)
        return;
    switch (m_loopType) {
        case ONCE_ENTERING:
            m_loopType = ONCE_RUNNING;
            // The overshoot of the blend in carries into the movement: a blend in of 10 frames at
            // percent 1.2 leaves 2 frames, and with durationTween 30 the percent becomes 2/30.
            m_currentFrame = (m_currentPercent - 1) * m_nextFrameIndex;
            m_currentPercent = m_durationTween > 0 ? m_currentFrame / m_durationTween : 1.0f;
            // START is only raised when the movement phase has time left; otherwise the next pass
            // completes it.
            if (m_currentPercent < 1) {
                m_nextFrameIndex = m_durationTween;
                movementEvent(m_armature, START, m_movementID.c_str());
            }
            break;
        case ONCE_RUNNING:
        case STILL_FRAME:
            m_currentPercent = 1;
            m_isComplete = true;
            m_isPlaying = false;
            movementEvent(m_armature, COMPLETE, m_movementID.c_str());
            // Completion of a once-through movement advances any running name list.
            updateMovementList();
            break;
        case LOOP_ENTERING:
            m_loopType = LOOPING;
            // The fractional part is kept so the time past the blend in is not lost.
            m_currentPercent = std::fmod(m_currentPercent, 1.0f);
            m_currentFrame = m_nextFrameIndex == 0
                                 ? 0
                                 : std::fmod(m_currentFrame, static_cast<float>(m_nextFrameIndex));
            // At least 1, so the later modulo and percent by m_nextFrameIndex stay defined.
            m_nextFrameIndex = m_durationTween > 0 ? m_durationTween : 1;
            movementEvent(m_armature, START, m_movementID.c_str());
            break;
        default:
            // LOOPING and every other state wrap the frame and report one LOOP_COMPLETE per pass.
            m_currentFrame = std::fmod(m_currentFrame, static_cast<float>(m_nextFrameIndex));
            m_toIndex = 0;
            movementEvent(m_armature, LOOP_COMPLETE, m_movementID.c_str());
            break;
    }
}

} // namespace kite::extension
