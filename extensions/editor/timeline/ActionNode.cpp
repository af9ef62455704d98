/*
 * Holds one timeline track. It keeps the keyframes for one widget in frameArrayNum (five) per-type
 * arrays and turns them into engine actions on that widget. initWithDictionary fills the arrays
 * from JSON records and finds the target widget by its action tag. setUnitTime stores seconds per
 * frame index and rebuilds a spawn that runs one sequence per frame type in parallel. playAction
 * wraps that spawn and runs it on the target. updateToTime instead poses the target directly for a
 * given time without scheduling anything.
 */
#include "extensions/editor/timeline/ActionNode.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/timeline/ActionFrame.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite::extension {

ActionNode::ActionNode() {
    frameArray = KTArray::create();
    frameArray->retain();
    // One empty array per frame type, so getFrames returns an array for every type in
    // 0..frameArrayNum-1. Each frame's getFrameType must fall in that range, or add() below gets
    // null.
    for (int i = 0; i < frameArrayNum; ++i)
        frameArray->addObject(KTArray::create());
}

ActionNode::~ActionNode() {
    KT_SAFE_RELEASE(actionSpawn);
    KT_SAFE_RELEASE(action);
    frameArray->removeAllObjects();
    frameArray->release();
}

KTArray* ActionNode::getFrames(int frameType) {
    // An out-of-range type yields null instead of indexing past the array.
    if (frameType < 0 || frameType >= frameArrayNum)
        return nullptr;
    return static_cast<KTArray*>(frameArray->objectAtIndex(frameType));
}

void ActionNode::initWithDictionary(const rapidjson::Value& track, KTObject* root) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    setActionTag(json->getIntValue(track, "ActionTag"));
    int frameCount = json->getArrayCount(track, "actionframelist");
    for (int i = 0; i < frameCount; ++i) {
        const rapidjson::Value& record = json->getSubValue(track, "actionframelist", i);
        int frameIndex = json->getIntValue(record, "frameid");
        int tweenType = json->getIntValue(record, "tweenType");
        std::vector<float> parameter;
        int parameterCount = json->getArrayCount(record, "tweenParameter");
        for (int j = 0; j < parameterCount; ++j)
            parameter.push_back(json->getFloatFromArray(record, "tweenParameter", j));

        // Every frame kind made from this record gets the same easing type, easing parameters and
        // frame index.
        auto add = [&](ActionFrame* frame) {
            frame->autorelease();
            frame->setEasingType(tweenType);
            frame->setEasingParameter(parameter);
            frame->setFrameIndex(frameIndex);
            getFrames(frame->getFrameType())->addObject(frame);
        };
        // A record can set several properties at once, and each key present adds its own frame to
        // its own array. For example, a record with positionx and opacity gives a move frame and a
        // fade frame at the same index. Later code reads each array as ascending by frame index,
        // so records are expected in that order.
        if (json->hasMember(record, "positionx")) {
            auto* frame = new ActionMoveFrame();
            frame->setPosition(KTPoint(json->getFloatValue(record, "positionx"),
                                       json->getFloatValue(record, "positiony")));
            add(frame);
        }
        if (json->hasMember(record, "scalex")) {
            auto* frame = new ActionScaleFrame();
            frame->setScaleX(json->getFloatValue(record, "scalex"));
            frame->setScaleY(json->getFloatValue(record, "scaley"));
            add(frame);
        }
        if (json->hasMember(record, "rotation")) {
            auto* frame = new ActionRotationFrame();
            frame->setRotation(json->getFloatValue(record, "rotation"));
            add(frame);
        }
        if (json->hasMember(record, "opacity")) {
            auto* frame = new ActionFadeFrame();
            frame->setOpacity(json->getIntValue(record, "opacity"));
            add(frame);
        }
        if (json->hasMember(record, "colorr")) {
            auto* frame = new ActionTintFrame();
            // Each channel is narrowed to unsigned char, so values outside 0..255 wrap.
            frame->setColor({static_cast<unsigned char>(json->getIntValue(record, "colorr")),
                             static_cast<unsigned char>(json->getIntValue(record, "colorg")),
                             static_cast<unsigned char>(json->getIntValue(record, "colorb"))});
            add(frame);
        }
    }
    // Must run after setActionTag, because the search uses the tag.
    findTargetInRoot(root);
}

void ActionNode::setUnitTime(float time) {
    unitTime = time;
    // Rebuilt here because each step's duration is a frame-index gap times unitTime.
    buildActions();
}

void ActionNode::findTargetInRoot(KTObject* root) {
    // Widgets are found by their action tag; any other root leaves the target as it is.
    auto* widget = dynamic_cast<kite::ui::Widget*>(root);
    // A root that is not a widget leaves the target as set earlier, for instance through
    // setObject.
    if (!widget)
        return;
    // No widget with the tag also leaves the previous target in place.
    if (kite::ui::Widget* found = kite::ui::WidgetFinder::findWidgetByActionTag(widget, actionTag))
        object = found;
}

KTNode* ActionNode::getTargetNode() {
    return dynamic_cast<KTNode*>(object);
}

KTSpawn* ActionNode::buildActions() {
    // Without a node target nothing is rebuilt, and the previous spawn, if any, stays.
    if (!getTargetNode())
        return nullptr;
    KTArray* kinds = KTArray::create();
    for (int k = 0; k < frameArrayNum; ++k) {
        KTArray* frames = getFrames(k);
        if (frames->count() == 0)
            continue;
        KTArray* steps = KTArray::create();
        ActionFrame* prev = nullptr;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(frames, obj) {
            auto* frame = static_cast<ActionFrame*>(obj);
            // The first keyframe of a type becomes a zero-length step that sets its values. Each
            // later keyframe runs from its predecessor over the index gap times unitTime. For
            // example, frames 0 and 10 with unitTime 0.1 give a one-second step.
            KTActionInterval* step =
                prev ? frame->getAction((frame->getFrameIndex() - prev->getFrameIndex()) * unitTime,
                                        prev)
                     : frame->getAction(0);
            if (step)
                steps->addObject(step);
            prev = frame;
        }
        // Only types with keyframes get a sequence; a sequence that cannot be created is skipped.
        if (KTSequence* sequence = KTSequence::create(steps))
            kinds->addObject(sequence);
    }
    KT_SAFE_RELEASE_NULL(actionSpawn);
    // The old play wrapper is dropped as well, so after a rebuild nothing runs until playAction is
    // called again.
    KT_SAFE_RELEASE_NULL(action);
    actionSpawn = KTSpawn::create(kinds);
    KT_SAFE_RETAIN(actionSpawn);
    return actionSpawn;
}

void ActionNode::playAction() {
    // Requires a spawn built earlier through setUnitTime or buildActions.
    if (!getTargetNode() || !actionSpawn)
        return;
    KT_SAFE_RELEASE_NULL(action);
    // A fresh wrapper each time, so replaying never reuses a finished action.
    action = KTSequence::create(actionSpawn, nullptr);
    action->retain();
    runBuiltAction();
}

void ActionNode::runBuiltAction() {
    if (KTNode* node = getTargetNode(); node && action)
        node->runAction(action);
}

void ActionNode::stopAction() {
    if (KTNode* node = getTargetNode(); node && action)
        node->stopAction(action);
}

bool ActionNode::isActionDone() {
    // Never having played counts as done.
    return !action || action->isDone();
}

int ActionNode::getFirstFrameIndex() {
    return frameIndexBound(true);
}

int ActionNode::getLastFrameIndex() {
    return frameIndexBound(false);
}

// The smallest first (or largest last) keyframe index over the kinds; 0 without keyframes.
int ActionNode::frameIndexBound(bool first) {
    // The starting values are replaced by any real keyframe index. For example, types spanning
    // 5..20 and 2..30 give a first index of 2 and a last of 30.
    int bound = first ? 99999 : -1;
    bool any = false;
    for (int k = 0; k < frameArrayNum; ++k) {
        KTArray* frames = getFrames(k);
        if (frames->count() == 0)
            continue;
        any = true;
        // Only each array's ends are read, which relies on ascending frame indices.
        KTObject* edge = first ? frames->objectAtIndex(0) : frames->lastObject();
        int index = static_cast<ActionFrame*>(edge)->getFrameIndex();
        bound = first ? std::min(bound, index) : std::max(bound, index);
    }
    return any ? bound : 0;
}

bool ActionNode::updateToTime(float time) {
    bool result = false;
    for (int k = 0; k < frameArrayNum; ++k) {
        KTArray* frames = getFrames(k);
        unsigned int count = frames->count();
        for (unsigned int i = 0; i < count; ++i) {
            auto* frame = static_cast<ActionFrame*>(frames->objectAtIndex(i));
            float frameTime = frame->getFrameIndex() * unitTime;
            // Exact float comparison, so only a time landing exactly on a keyframe takes this
            // branch.
            if (frameTime == time) {
                applyFrame(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (frameTime > time) {
                // A time before a type's first keyframe snaps to that keyframe. A later type
                // processed after it can still overwrite result, while types whose keyframes all
                // lie before the time leave result as it was.
                if (i == 0) {
                    applyFrame(1.0f, 1.0f, nullptr, frame);
                    result = false;
                } else {
                    auto* prev = static_cast<ActionFrame*>(frames->objectAtIndex(i - 1));
                    // Example: unitTime 0.1, keyframes 10 and 20, time 1.5. Then d is 1.0, the
                    // previous frame sits at 1.0, and progress is (1.5 - 1.0) / 1.0 = 0.5.
                    float d = (frame->getFrameIndex() - prev->getFrameIndex()) * unitTime;
                    // The previous keyframe is applied fully first, so the interpolation below
                    // starts from its values.
                    applyFrame(d, 1.0f, nullptr, prev);
                    applyFrame(d, (time - prev->getFrameIndex() * unitTime) / d, prev, frame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

void ActionNode::applyFrame(float duration, float progress, ActionFrame* fromFrame,
                            ActionFrame* toFrame) {
    KTActionInterval* step = toFrame->getAction(duration, fromFrame);
    KTNode* node = getTargetNode();
    if (!step || !node)
        return;
    // startWithTarget followed by update sets the pose immediately, without adding the action to
    // the scheduler.
    step->startWithTarget(node);
    step->update(progress);
}

} // namespace kite::extension
