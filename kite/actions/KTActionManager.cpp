/*
 * Runs every node's actions once per frame. Each target has one entry, found through a hash map
 * and walked in a doubly linked list in the order targets were first added. update steps the
 * actions of each unpaused entry in order. Removals made during a step are put off: the action
 * being stepped gets one extra retain, and the entry being walked is kept until its turn ends.
 * Freed entries are passed to every walk registered in m_walks, so a walk in progress never
 * follows a freed entry.
 */
#include "kite/actions/KTActionManager.h"

#include "kite/actions/KTAction.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTActionManager::KTActionManager() = default;

KTActionManager::~KTActionManager() {
    removeAllActions();
}

// Null when the target has no entry.
KTActionManager::TargetEntry* KTActionManager::find(const KTObject* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : it->second;
}

// Actions are released from the last added to the first, and the target's reference is dropped
// only after all its actions.
void KTActionManager::deleteTargetEntry(TargetEntry* entry) {
    // Unlink and free the entry before releasing anything: a destructor run by a release below
    // may remove other entries, or add this target again.
    KTListWalk<TargetEntry>::forget(m_walks, entry);
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        m_head = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    else
        m_tail = entry->prev;
    m_targets.erase(entry->target);
    KTObject* target = entry->target;
    // Moved out so the list outlives the entry deleted on the next line.
    std::vector<KTAction*> actions = std::move(entry->actions);
    delete entry;
    while (!actions.empty()) {
        KTAction* a = actions.back();
        actions.pop_back();
        a->release();
    }
    target->release();
}

// Null action or target is ignored. The paused flag takes effect only when the entry is created; a
// target that already has actions keeps its paused state. The same action added twice is stored
// and retained twice.
void KTActionManager::addAction(KTAction* action, KTNode* target, bool paused) {
    if (!action || !target)
        return;
    TargetEntry* entry = find(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->paused = paused;
        entry->target = target;
        target->retain();
        entry->actions.reserve(4);
        entry->prev = m_tail;
        if (m_tail)
            m_tail->next = entry;
        else
            m_head = entry;
        m_tail = entry;
        m_targets.emplace(target, entry);
    }
    // Grows by doubling, 4, 8, 16 and so on, or reserves 4 when the capacity is 0.
    if (entry->actions.size() == entry->actions.capacity())
        entry->actions.reserve(entry->actions.capacity() ? entry->actions.capacity() * 2 : 4);
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void KTActionManager::removeAllActions() {
    // The walk is registered so that an entry freed while another target is being removed is
    // skipped instead of followed.
    KTListWalk<TargetEntry> walk(m_walks);
    for (TargetEntry* entry = m_head; entry; entry = walk.next) {
        // Read before the removal, which frees the entry.
        walk.next = entry->next;
        removeAllActionsFromTarget(entry->target);
    }
}

// If the action being stepped is in this list, it gets one extra retain so its step can finish;
// update drops that reference afterwards. The entry that update is walking is emptied but not
// freed, and it is flagged so update frees it at the end of its turn.
void KTActionManager::removeAllActionsFromTarget(KTObject* target) {
    if (!target)
        return;
    TargetEntry* entry = find(target);
    if (!entry)
        return;

    bool currentInList = false;
    for (KTAction* a : entry->actions)
        if (a == entry->currentAction)
            currentInList = true;
    // The flag stops a second retain when the same action is removed twice in one step.
    if (currentInList && !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    if (m_currentTarget != entry) {
        deleteTargetEntry(entry);
        return;
    }
    // The entry being walked stays until the end of its turn.
    while (!entry->actions.empty()) {
        KTAction* a = entry->actions.back();
        entry->actions.pop_back();
        a->release();
    }
    m_currentTargetSalvaged = true;
}

// Removing the action at a place at or before the walk index moves the index back one, so the
// loop's increment lands on the action that moved up. For example, with the walk at 2, removing
// index 1 sets the index to 1, and the next pass reads index 2, the old index 3. Removing index 0
// with the walk at 0 wraps the index to -1, and the next pass reads 0.
void KTActionManager::removeActionAtIndex(unsigned int index, TargetEntry* entry) {
    KTAction* action = entry->actions[index];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        action->retain();
        entry->currentActionSalvaged = true;
    }
    entry->actions.erase(entry->actions.begin() + index);
    action->release();

    // Keep the walk on the action that moved into the freed place. The walk index may sit
    // one before the start already (unsigned wrap) after an earlier removal in this step.
    if (entry->actionIndex != static_cast<unsigned int>(-1) && entry->actionIndex >= index)
        entry->actionIndex--;

    // An empty entry is freed at once, unless update is walking it.
    if (entry->actions.empty()) {
        if (m_currentTarget == entry)
            m_currentTargetSalvaged = true;
        else
            deleteTargetEntry(entry);
    }
}

// Looks only under the action's original target and removes only its first occurrence.
void KTActionManager::removeAction(KTAction* action) {
    if (!action)
        return;
    TargetEntry* entry = find(action->getOriginalTarget());
    if (!entry)
        return;
    for (unsigned int i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

void KTActionManager::removeActionByTag(int tag, KTObject* target) {
    TargetEntry* entry = find(target);
    if (!entry)
        return;
    for (unsigned int i = 0; i < entry->actions.size(); ++i) {
        KTAction* a = entry->actions[i];
        // Removes only the first action with the tag, and only if its original target is this
        // target.
        if (a->getTag() == tag && a->getOriginalTarget() == target) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

// Returns the first action with the tag, without checking its original target.
KTAction* KTActionManager::getActionByTag(int tag, KTObject* target) {
    TargetEntry* entry = find(target);
    if (!entry)
        return nullptr;
    for (KTAction* a : entry->actions)
        if (a->getTag() == tag)
            return a;
    return nullptr;
}

unsigned int KTActionManager::numberOfRunningActionsInTarget(KTObject* target) {
    TargetEntry* entry = find(target);
    return entry ? static_cast<unsigned int>(entry->actions.size()) : 0u;
}

// Does nothing for a target with no actions, so a later addAction uses its own paused argument.
void KTActionManager::pauseTarget(KTObject* target) {
    if (TargetEntry* entry = find(target))
        entry->paused = true;
}

void KTActionManager::resumeTarget(KTObject* target) {
    if (TargetEntry* entry = find(target))
        entry->paused = false;
}

void KTActionManager::update(float dt) {
    KTListWalk<TargetEntry> walk(m_walks);
    for (TargetEntry* entry = m_head; entry; entry = walk.next) {
        m_currentTarget = entry;
        m_currentTargetSalvaged = false;

        if (!entry->paused) {
            // The count is read again on every pass: steps may add or remove actions.
            for (entry->actionIndex = 0; entry->actionIndex < entry->actions.size();
                 ++entry->actionIndex) {
                entry->currentAction = entry->actions[entry->actionIndex];
                if (!entry->currentAction)
                    continue;
                entry->currentActionSalvaged = false;
                // The step may add or remove actions, including this one.
                entry->currentAction->step(dt);

                // Neither isDone nor stop is called for an action removed during its own step.
                if (entry->currentActionSalvaged) {
                    // Removed during its own step: drop the reference the removal kept.
                    entry->currentAction->release();
                } else if (entry->currentAction->isDone()) {
                    entry->currentAction->stop();
                    KTAction* action = entry->currentAction;
                    // Cleared before removeAction, so removeActionAtIndex does not give the action
                    // an extra retain.
                    entry->currentAction = nullptr;
                    removeAction(action);
                }
                entry->currentAction = nullptr;
            }
        }

        // Read after the steps, so entries they added are walked too; releasing the target
        // below may still remove the next entry, and the walk follows that.
        walk.next = entry->next;
        m_currentTarget = nullptr;
        // An entry emptied during its turn is freed only if it is still empty, so an action added
        // after the removal keeps the entry.
        if (m_currentTargetSalvaged && entry->actions.empty())
            deleteTargetEntry(entry);
    }
    m_currentTarget = nullptr;
}

} // namespace kite
