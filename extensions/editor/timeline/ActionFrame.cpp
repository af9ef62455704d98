#include "extensions/editor/timeline/ActionFrame.h"

#include <cstddef>

#include "extensions/editor/timeline/KTTimelineEases.h"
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

namespace kite::extension {

ActionFrame::ActionFrame() = default;

KTActionInterval* ActionFrame::getAction(float duration) {
    KTLog("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

KTActionInterval* ActionFrame::getAction(float duration, ActionFrame* srcFrame) {
    return getAction(duration);
}

void ActionFrame::setEasingParameter(const std::vector<float>& parameter) {
    easingParameter = parameter;
}

KTActionInterval* ActionFrame::getEasingAction(KTActionInterval* action) {
    if (!action)
        return nullptr;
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
    return getEasingAction(KTRotateBy::create(duration, rotation - src->rotation));
}

ActionTintFrame::ActionTintFrame() {
    frameType = kKeyframeTint;
}

KTActionInterval* ActionTintFrame::getAction(float duration) {
    return getEasingAction(KTTintTo::create(duration, color.r, color.g, color.b));
}

ActionFadeFrame::ActionFadeFrame() {
    frameType = kKeyframeFade;
}

KTActionInterval* ActionFadeFrame::getAction(float duration) {
    return getEasingAction(
        KTFadeTo::create(duration, static_cast<unsigned char>(static_cast<int>(opacity))));
}

} // namespace kite::extension
