/*
 * Declares the timeline base class and the loop states it moves through. Negative states are entry
 * phases and the others running phases; KTTween tests m_loopType < 0 to ease the entry with a sine
 * curve and >= 0 to interpolate key frames. Subclasses override updateHandler, which update calls
 * after each advance, to change state when a phase ends.
 */
#pragma once

#include "kite/base/KTObject.h"

namespace kite::extension {

enum AnimationLoopState {
    STILL_FRAME = -4,
    ONCE_ENTERING = -3,
    LOOP_ENTERING = -2,
    LOOP_BACK_ENTERING = -1,
    LOOPING = 0,
    LOOPING_BACK = 1,
    ONCE_RUNNING = 2,
};

// Turns elapsed seconds into a position on a 60 frames per second timeline and runs the loop
// state machine shared by the animation player and the bone tweens.
class KTProcessBase : public KTObject {
public:
    KTProcessBase() = default;

    void update(float dt) override;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual int getCurrentFrameIndex();
    virtual void gotoFrame(int frameIndex);
    // Called after each advance; subclasses put their loop state machine here.
    virtual void updateHandler() {}

    virtual float getProcessScale() { return m_processScale; }
    virtual void setProcessScale(float scale) { m_processScale = scale; }
    virtual bool getIsPause() { return m_isPause; }
    virtual void setIsPause(bool pause) { m_isPause = pause; }
    virtual bool getIsComplete() { return m_isComplete; }
    virtual void setIsComplete(bool complete) { m_isComplete = complete; }
    virtual bool getIsPlaying() { return m_isPlaying; }
    virtual void setIsPlaying(bool playing) { m_isPlaying = playing; }
    virtual float getCurrentPercent() { return m_currentPercent; }
    virtual void setCurrentPercent(float percent) { m_currentPercent = percent; }
    virtual int getRawDuration() { return m_rawDuration; }
    virtual void setRawDuration(int duration) { m_rawDuration = duration; }
    virtual int getLoopType() { return m_loopType; }
    virtual void setLoopType(int loopType) { m_loopType = loopType; }
    virtual int getTweenEasing() { return m_tweenEasing; }
    virtual void setTweenEasing(int easing) { m_tweenEasing = easing; }

    bool isComplete() { return m_isComplete; }
    bool isPause() { return m_isPause; }
    bool isPlaying() { return m_isPlaying; }

protected:
    float m_processScale = 1.0f;
    // A new process starts paused and complete, so update does nothing until play runs.
    bool m_isPause = true;
    bool m_isComplete = true;
    bool m_isPlaying = false;
    // Fraction of the current phase played; it can pass 1 for the span of one update.
    float m_currentPercent = 0.0f;
    int m_rawDuration = 0;
    int m_loopType = LOOPING_BACK;
    int m_tweenEasing = 0;
    // Length in frames of the movement phase that follows the entry blend.
    int m_durationTween = 0;
    float m_currentFrame = 0.0f;
    int m_curFrameIndex = 0;
    // Length in frames of the current phase: durationTo during the entry blend and the tween
    // duration afterwards.
    int m_nextFrameIndex = 0;
    bool m_isLoopBack = false;
    // Seconds per frame, which sets the 60 frames per second timeline.
    float m_animationInternal = 1.0f / 60.0f;
};

} // namespace kite::extension
