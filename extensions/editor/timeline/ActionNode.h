#pragma once

#include <rapidjson/document.h>

#include "kite/base/KTObject.h"

namespace kite {
class KTAction;
class KTActionInterval;
class KTArray;
class KTNode;
class KTSpawn;
} // namespace kite

namespace kite::extension {

class ActionFrame;

// One timeline track: the keyframes of one widget, per kind, turned into actions on it.
class ActionNode : public KTObject {
public:
    ActionNode();
    ~ActionNode() override;

    void setActionTag(int tag) { actionTag = tag; }
    int getActionTag() const { return actionTag; }
    void setObject(KTObject* node) { object = node; }
    KTObject* getObject() const { return object; }
    // Stores the time and rebuilds the actions.
    void setUnitTime(float time);
    float getUnitTime() const { return unitTime; }
    int getFirstFrameIndex();
    int getLastFrameIndex();
    // The keyframes of one kind, in file order.
    KTArray* getFrames(int frameType);
    KTSpawn* getActionSpawn() const { return actionSpawn; }

    // Poses the widget at time seconds; true when a kind's keyframes reached that far.
    virtual bool updateToTime(float time);
    virtual void playAction();
    virtual void stopAction();
    virtual void initWithDictionary(const rapidjson::Value& track, KTObject* root);
    virtual bool isActionDone();
    virtual KTNode* getTargetNode();
    virtual KTSpawn* buildActions();
    virtual void runBuiltAction();
    virtual void findTargetInRoot(KTObject* root);
    virtual void applyFrame(float duration, float progress, ActionFrame* fromFrame,
                            ActionFrame* toFrame);

protected:
    int frameIndexBound(bool first);

    int currentFrameIndex = 0;
    int destFrameIndex = 0;
    float unitTime = 0.1f;
    int actionTag = 0;
    KTObject* object = nullptr; // not retained
    KTSpawn* actionSpawn = nullptr;
    KTAction* action = nullptr;
    KTArray* frameArray = nullptr;
    int frameArrayNum = 5;
};

} // namespace kite::extension
