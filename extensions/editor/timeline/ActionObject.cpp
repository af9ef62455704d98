/*
 * Builds one named animation from JSON. It reads the name, loop flag and unit time, creates an
 * ActionNode for each actionnodelist entry bound to root, and records the widest track span as
 * totalTime. The scheduler is retained in the constructor and released in the destructor, along
 * with the track list.
 */
#include "extensions/editor/timeline/ActionObject.h"

#include <algorithm>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/timeline/ActionNode.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

namespace kite::extension {

ActionObject::ActionObject() {
    actionNodeList = KTArray::create();
    actionNodeList->retain();
    scheduler = KTDirector::sharedDirector()->getScheduler();
    KT_SAFE_RETAIN(scheduler);
}

ActionObject::~ActionObject() {
    actionNodeList->removeAllObjects();
    actionNodeList->release();
    KT_SAFE_RELEASE(scheduler);
}

void ActionObject::setUnitTime(float time) {
    unitTime = time;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(actionNodeList, obj) {
        static_cast<ActionNode*>(obj)->setUnitTime(unitTime);
    }
}

void ActionObject::initWithDictionary(const rapidjson::Value& animation, KTObject* root) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    setName(json->getStringValue(animation, "name"));
    setLoop(json->getBoolValue(animation, "loop"));
    // At this point the list is still empty, so this only stores the time; each track receives it
    // after its own init below.
    setUnitTime(json->getFloatValue(animation, "unittime"));
    int span = 0;
    int trackCount = json->getArrayCount(animation, "actionnodelist");
    for (int i = 0; i < trackCount; ++i) {
        auto* track = new ActionNode();
        track->autorelease();
        track->initWithDictionary(json->getSubValue(animation, "actionnodelist", i), root);
        // Comes after initWithDictionary because building actions needs the target that init
        // found.
        track->setUnitTime(unitTime);
        actionNodeList->addObject(track);
        // Each track's span is measured from its own first keyframe. For example, tracks 5..25 and
        // 0..10 give 20, which becomes 2 seconds at unitTime 0.1.
        span = std::max(span, track->getLastFrameIndex() - track->getFirstFrameIndex());
    }
    totalTime = span * unitTime;
}

} // namespace kite::extension
