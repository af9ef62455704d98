/*
 * Declares the timeline keyframes. A base class holds the kind, frame index and ease settings. One
 * subclass per animated property (move, scale, rotation, tint, fade) stores the target value and
 * overrides getAction to build the action that reaches it. Callers set the values and then ask
 * getAction for a duration; rotation can also take the previous keyframe to produce a relative
 * turn.
 */
#pragma once

#include <vector>

#include "kite/base/KTObject.h"
#include "kite/base/KTGeometry.h"
#include "kite/shaders/KTTypes.h"

namespace kite {
class KTActionInterval;
} // namespace kite

namespace kite::extension {

// The kinds a keyframe reports through getFrameType; kKeyframeMax equals the number of kinds
// before it, five.
enum FrameType {
    kKeyframeMove = 0,
    kKeyframeScale,
    kKeyframeRotate,
    kKeyframeTint,
    kKeyframeFade,
    kKeyframeMax
};

// One keyframe of a timeline track: a value at a frame index, reached with a tween type.
class ActionFrame : public KTObject {
public:
    ActionFrame();

    int getFrameType() const { return frameType; }
    void setFrameIndex(int index) { frameIndex = index; }
    int getFrameIndex() const { return frameIndex; }
    void setEasingType(int type) { easingType = type; }
    int getEasingType() const { return easingType; }

    // The action that reaches this keyframe's value in duration seconds, eased.
    virtual KTActionInterval* getAction(float duration);
    // The same, coming from srcFrame (rotations are relative to it).
    virtual KTActionInterval* getAction(float duration, ActionFrame* srcFrame);
    virtual void setEasingParameter(const std::vector<float>& parameter);
    // The action wrapped in this keyframe's tween; null for a null action.
    virtual KTActionInterval* getEasingAction(KTActionInterval* action);

protected:
    int frameType = kKeyframeMove;
    int frameIndex = 0;
    // 0 leaves the action uneased; the values 1 to 30 and -1 pick an ease in getEasingAction.
    int easingType = 0;
    // Read only by ease -1, which takes its first four values as Bezier parameters.
    std::vector<float> easingParameter;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame();
    void setPosition(const KTPoint& pos) { position = pos; }
    const KTPoint& getPosition() const { return position; }
    // The using line after this keeps the two-argument getAction visible on this class; overriding
    // one overload alone would hide it.
    KTActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    KTPoint position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame();
    void setScaleX(float s) { scaleX = s; }
    float getScaleX() const { return scaleX; }
    void setScaleY(float s) { scaleY = s; }
    float getScaleY() const { return scaleY; }
    KTActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame();
    void setRotation(float r) { rotation = r; }
    float getRotation() const { return rotation; }
    KTActionInterval* getAction(float duration) override;
    KTActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

private:
    float rotation = 0;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame();
    void setColor(const ktColor3B& c) { color = c; }
    const ktColor3B& getColor() const { return color; }
    KTActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    ktColor3B color{255, 255, 255};
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame();
    void setOpacity(int o) { opacity = static_cast<float>(o); }
    int getOpacity() const { return static_cast<int>(opacity); }
    KTActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    // Held as a float, though setOpacity only stores whole numbers and getOpacity returns an int.
    float opacity = 255.0f;
};

} // namespace kite::extension
