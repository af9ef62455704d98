/*
 * Turns timeline keyframes into engine actions. Each keyframe subclass builds a move, scale,
 * rotate, tint or fade action for a given duration and passes it through getEasingAction. That
 * method wraps the action in the ease chosen by easingType, or returns it unchanged. Tints and
 * fades use local subclasses that, on widget targets, read the start value from the widget and
 * write each step through the widget's own colour and opacity setters; on other targets they defer
 * to the engine's actions. Copies of those subclasses go through a helper so that each copy keeps
 * the subclass's type.
 */
#include "extensions/editor/timeline/ActionFrame.h"

#include <cstddef>

#include "extensions/editor/timeline/KTTimelineEases.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackInOut.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTEaseBounceIn.h"
#include "kite/actions/KTEaseBounceInOut.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTEaseElasticIn.h"
#include "kite/actions/KTEaseElasticInOut.h"
#include "kite/actions/KTEaseElasticOut.h"
#include "kite/actions/KTEaseExponentialIn.h"
#include "kite/actions/KTEaseExponentialInOut.h"
#include "kite/actions/KTEaseExponentialOut.h"
#include "kite/actions/KTEaseSineIn.h"
#include "kite/actions/KTEaseSineInOut.h"
#include "kite/actions/KTEaseSineOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTTintTo.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

namespace {

// A widget is a plain node that keeps its own colour and opacity and hands them to its
// renderers, so the timeline's fades and tints reach it through its own setters; any other
// target is left to the engine's actions.
template <class Base, class Self>
KTObject* copyInto(Self* from, KTZone* zone) {
    // When the caller gives no zone, or one without a target object, a temporary zone is made
    // around a fresh Self so the copy has the subclass's type. The base's copy then fills it in.
    KTZone* newZone = nullptr;
    if (!zone || !zone->m_copyObject) {
        zone = newZone = new KTZone(new Self());
    }
    auto* copy = static_cast<Self*>(zone->m_copyObject);
    // The Base qualifier runs the engine class's copy rather than this subclass's override, which
    // would call copyInto again without end.
    from->Base::copyWithZone(zone);
    // Only the temporary zone is deleted; the object it pointed to is the returned copy.
    KT_SAFE_DELETE(newZone);
    return copy;
}

class TimelineFadeTo : public KTFadeTo {
public:
    static TimelineFadeTo* create(float duration, unsigned char opacity) {
        auto* action = new TimelineFadeTo();
        action->initWithDuration(duration, opacity);
        action->autorelease();
        return action;
    }
    KTObject* copyWithZone(KTZone* zone) override { return copyInto<KTFadeTo>(this, zone); }
    void startWithTarget(KTNode* target) override {
        KTFadeTo::startWithTarget(target);
        // After the base start, a widget's own opacity replaces the start value, so the fade
        // begins from what the widget holds.
        if (auto* widget = dynamic_cast<ui::Widget*>(target))
            m_fromOpacity = widget->getOpacity();
    }
    void update(float t) override {
        auto* widget = dynamic_cast<ui::Widget*>(m_target);
        if (!widget) {
            KTFadeTo::update(t);
            return;
        }
        // Worked example: from 255 to 0 at t = 0.5 gives diff -255 and 255 - 127.5 = 127.5, cut to
        // 127. Working in int keeps a falling fade from wrapping as an unsigned difference.
        int diff = static_cast<int>(m_toOpacity) - static_cast<int>(m_fromOpacity);
        widget->setOpacity(static_cast<unsigned char>(static_cast<int>(m_fromOpacity + diff * t)));
    }
};

class TimelineTintTo : public KTTintTo {
public:
    static TimelineTintTo* create(float duration, const ktColor3B& color) {
        auto* action = new TimelineTintTo();
        action->initWithDuration(duration, color.r, color.g, color.b);
        action->autorelease();
        return action;
    }
    KTObject* copyWithZone(KTZone* zone) override { return copyInto<KTTintTo>(this, zone); }
    void startWithTarget(KTNode* target) override {
        KTTintTo::startWithTarget(target);
        if (auto* widget = dynamic_cast<ui::Widget*>(target))
            m_from = widget->getColor();
    }
    void update(float t) override {
        auto* widget = dynamic_cast<ui::Widget*>(m_target);
        if (!widget) {
            KTTintTo::update(t);
            return;
        }
        // The uint8_t operands are promoted to int, so a falling channel stays negative: 200 to
        // 100 at t = 0.25 gives 200 - 25 = 175.
        auto channel = [t](uint8_t from, uint8_t to) {
            return static_cast<uint8_t>(static_cast<int>(from + (to - from) * t));
        };
        widget->setColor(
            ktc3(channel(m_from.r, m_to.r), channel(m_from.g, m_to.g), channel(m_from.b, m_to.b)));
    }
};

} // namespace

ActionFrame::ActionFrame() = default;

// The base keyframe has no action: it logs and returns null, which getEasingAction passes through
// as null.
KTActionInterval* ActionFrame::getAction(float duration) {
    KTLog("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// Only rotation keyframes override this with a relative turn; every other kind ignores srcFrame.
KTActionInterval* ActionFrame::getAction(float duration, ActionFrame* srcFrame) {
    return getAction(duration);
}

void ActionFrame::setEasingParameter(const std::vector<float>& parameter) {
    easingParameter = parameter;
}

KTActionInterval* ActionFrame::getEasingAction(KTActionInterval* action) {
    if (!action)
        return nullptr;
    // 0, the default, and any number not listed fall to the default case and leave the action
    // unwrapped.
    switch (easingType) {
        case 1:
            return KTEaseSineIn::create(action);
        case 2:
            return KTEaseSineOut::create(action);
        case 3:
            return KTEaseSineInOut::create(action);
        case 4:
            return KTEaseQuadraticActionIn::create(action);
        case 5:
            return KTEaseQuadraticActionOut::create(action);
        case 6:
            return KTEaseQuadraticActionInOut::create(action);
        case 7:
            return KTEaseCubicActionIn::create(action);
        case 8:
            return KTEaseCubicActionOut::create(action);
        case 9:
            return KTEaseCubicActionInOut::create(action);
        case 10:
            return KTEaseQuarticActionIn::create(action);
        // The editor has no quartic ease-out of its own: it plays the quadratic one.
        case 11:
            return KTEaseQuadraticActionOut::create(action);
        case 12:
            return KTEaseQuarticActionInOut::create(action);
        case 13:
            return KTEaseQuinticActionIn::create(action);
        case 14:
            return KTEaseQuinticActionOut::create(action);
        case 15:
            return KTEaseQuinticActionInOut::create(action);
        case 16:
            return KTEaseExponentialIn::create(action);
        case 17:
            return KTEaseExponentialOut::create(action);
        case 18:
            return KTEaseExponentialInOut::create(action);
        case 19:
            return KTEaseCircleActionIn::create(action);
        case 20:
            return KTEaseCircleActionOut::create(action);
        case 21:
            return KTEaseCircleActionInOut::create(action);
        case 22:
            return KTEaseElasticIn::create(action);
        case 23:
            return KTEaseElasticOut::create(action);
        case 24:
            return KTEaseElasticInOut::create(action);
        case 25:
            return KTEaseBackIn::create(action);
        case 26:
            return KTEaseBackOut::create(action);
        case 27:
            return KTEaseBackInOut::create(action);
        case 28:
            return KTEaseBounceIn::create(action);
        case 29:
            return KTEaseBounceOut::create(action);
        case 30:
            return KTEaseBounceInOut::create(action);
        // -1 is a cubic Bezier ease. Up to the first four parameters are used and any missing ones
        // are 0, so an empty list gives (0, 0, 0, 0).
        case -1: {
            KTEaseBezierAction* ease = KTEaseBezierAction::create(action);
            float p[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < 4 && i < easingParameter.size(); ++i)
                p[i] = easingParameter[i];
            ease->setBezierParamer(p[0], p[1], p[2], p[3]);
            return ease;
        }
        default:
            return action;
    }
}

// Each keyframe constructor records its kind in frameType, which the base leaves as move.
ActionMoveFrame::ActionMoveFrame() {
    frameType = kKeyframeMove;
}

KTActionInterval* ActionMoveFrame::getAction(float duration) {
    return getEasingAction(KTMoveTo::create(duration, position));
}

ActionScaleFrame::ActionScaleFrame() {
    frameType = kKeyframeScale;
}

KTActionInterval* ActionScaleFrame::getAction(float duration) {
    return getEasingAction(KTScaleTo::create(duration, scaleX, scaleY));
}

ActionRotationFrame::ActionRotationFrame() {
    frameType = kKeyframeRotate;
}

KTActionInterval* ActionRotationFrame::getAction(float duration) {
    return getEasingAction(KTRotateTo::create(duration, rotation));
}

KTActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame) {
    auto* src = dynamic_cast<ActionRotationFrame*>(srcFrame);
    if (!src)
        return getAction(duration);
    // Turns by the difference from the source frame. From 30 to 390 this gives a RotateBy of 360,
    // one full turn, where the one-argument form would rotate to 390.
    return getEasingAction(KTRotateBy::create(duration, rotation - src->rotation));
}

ActionTintFrame::ActionTintFrame() {
    frameType = kKeyframeTint;
}

// Uses the timeline tint, so a widget target is tinted through its own colour.
KTActionInterval* ActionTintFrame::getAction(float duration) {
    return getEasingAction(TimelineTintTo::create(duration, color));
}

ActionFadeFrame::ActionFadeFrame() {
    frameType = kKeyframeFade;
}

// The stored float opacity is truncated to int, then cut to its low byte for the fade.
KTActionInterval* ActionFadeFrame::getAction(float duration) {
    return getEasingAction(
        TimelineFadeTo::create(duration, static_cast<unsigned char>(static_cast<int>(opacity))));
}

} // namespace kite::extension
