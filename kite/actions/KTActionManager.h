#pragma once

#include <unordered_map>
#include <vector>

#include "kite/base/KTListWalk.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTAction;
class KTNode;

// Holds the running actions of every node and steps them once per frame. Any action may add
// or remove actions (its own included) or a whole node's actions during its step.
class KTActionManager : public KTObject {
public:
    KTActionManager();
    ~KTActionManager() override;

    void addAction(KTAction* action, KTNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(KTObject* target);
    void removeAction(KTAction* action);
    void removeActionByTag(int tag, KTObject* target);
    KTAction* getActionByTag(int tag, KTObject* target);
    unsigned int numberOfRunningActionsInTarget(KTObject* target);

    void pauseTarget(KTObject* target);
    void resumeTarget(KTObject* target);

    void update(float dt) override;

private:
    struct TargetEntry {
        std::vector<KTAction*> actions;
        KTObject* target = nullptr;
        unsigned int actionIndex = 0;
        KTAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        TargetEntry* prev = nullptr; // insertion order
        TargetEntry* next = nullptr;
    };

    TargetEntry* find(const KTObject* target) const;
    void removeActionAtIndex(unsigned int index, TargetEntry* entry);
    void deleteTargetEntry(TargetEntry* entry);

    std::unordered_map<const KTObject*, TargetEntry*> m_targets;
    TargetEntry* m_head = nullptr;
    TargetEntry* m_tail = nullptr;
    TargetEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    KTListWalk<TargetEntry>* m_walks = nullptr;
};

} // namespace kite
