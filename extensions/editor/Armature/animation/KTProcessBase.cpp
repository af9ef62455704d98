/*
 * Implements the timeline shared by the animation player and the tweens. play resets the flags and
 * starts a blend in of durationTo frames; update turns elapsed seconds into frames, computes the
 * phase percent and hands control to the subclass's updateHandler; getCurrentFrameIndex maps that
 * percent back to a raw frame.
 */
#include "extensions/editor/Armature/animation/KTProcessBase.h"

#include <cmath>

namespace kite::extension {

// durationTween and loop are unused here; subclasses apply them after calling this.
void KTProcessBase::play(int durationTo, int, int, int tweenEasing) {
    m_isComplete = false;
    m_isPause = false;
    m_isPlaying = true;
    m_currentFrame = 0;
    m_nextFrameIndex = durationTo;
    m_tweenEasing = tweenEasing;
}

void KTProcessBase::pause() {
    m_isPause = true;
    m_isPlaying = false;
}

void KTProcessBase::resume() {
    m_isPause = false;
    m_isPlaying = true;
}

void KTProcessBase::stop() {
    m_isComplete = true;
    m_isPlaying = false;
}

void KTProcessBase::update(float dt) {
    // A stalled frame (over a second) is dropped, not caught up.
    if (m_isComplete || m_isPause || m_rawDuration <= 0 || dt > 1.0f)
        return;
    if (m_nextFrameIndex <= 0) {
        m_currentPercent = 1;
        m_currentFrame = 0;
    } else {
        // Example: dt 1/30 at scale 1 with 1/60 seconds per frame adds 2 frames; from 0 on a
        // 10-frame phase the percent becomes 0.2.
        m_currentFrame += m_processScale * (dt / m_animationInternal);
        // The percent is taken before the frame wraps, so it can exceed 1, which is how
        // updateHandler detects the end of a phase.
        m_currentPercent = m_currentFrame / m_nextFrameIndex;
        m_currentFrame = std::fmod(m_currentFrame, static_cast<float>(m_nextFrameIndex));
    }
    updateHandler();
}

void KTProcessBase::gotoFrame(int frameIndex) {
    if (m_loopType == ONCE_ENTERING)
        m_loopType = ONCE_RUNNING;
    else if (m_loopType == LOOP_ENTERING)
        m_loopType = LOOPING;
    m_curFrameIndex = frameIndex;
    m_nextFrameIndex = m_durationTween;
}

int KTProcessBase::getCurrentFrameIndex() {
    // Example: a raw duration of 31 at percent 0.5 gives frame 15.
    m_curFrameIndex = static_cast<int>((m_rawDuration - 1) * m_currentPercent);
    // The percent overshoots 1 for a moment at the end of a looping pass: stay on the last frame.
    if (m_curFrameIndex > m_rawDuration - 1)
        m_curFrameIndex = m_rawDuration - 1;
    if (m_curFrameIndex < 0)
        m_curFrameIndex = 0;
    return m_curFrameIndex;
}

} // namespace kite::extension
