/*
 * Runs per-frame callbacks for registered targets: each target can have one update node, kept in
 * one of three linked lists by the sign of its priority, and one timer entry holding its selector
 * timers, kept in insertion order. Two hash maps find a target's node and entry; each node and
 * entry retains its target, and the timer array holds each timer's single reference. update() runs
 * the negative, zero and positive lists, then every unpaused timer entry, then frees the update
 * nodes marked during the tick. Removals made while update() is running are deferred through the
 * lock flag, the salvage flags and the index shift, so neither loop touches freed memory.
 */
#include "kite/scheduler/KTScheduler.h"

#include <cassert>
#include <cstddef>

namespace kite {

// ---------------------------------------------------------------------------------------------
// KTTimer

KTTimer::KTTimer() = default;
KTTimer::~KTTimer() = default;

// Keeps the target without retaining it; in scheduleSelector the timer entry holds the reference.
// Elapsed starts at the -1 sentinel that update() reads as not yet started. Always returns true.
bool KTTimer::initWithTarget(KTObject* target, SEL_SCHEDULE selector, float seconds,
                             unsigned int repeat, float delay, KTScheduler* scheduler) {
    m_target = target;
    m_selector = selector;
    m_elapsed = -1.0f;
    m_interval = seconds;
    m_delay = delay;
    m_useDelay = delay > 0.0f;
    m_repeat = repeat;
    m_runForever = repeat == kKTRepeatForever;
    m_timesExecuted = 0;
    m_scheduler = scheduler;
    return true;
}

void KTTimer::update(float dt) {
    if (m_elapsed == -1.0f) {
        // The tick in which the timer was made does not count.
        m_elapsed = 0.0f;
        m_timesExecuted = 0;
        return;
    }

    // Example with interval 0.5 and ticks of 0.3: tick one only starts the timer, tick two reaches
    // 0.3, and tick three reaches 0.6 and calls the selector with 0.6.
    m_elapsed += dt;
    if (m_runForever && !m_useDelay) {
        if (m_elapsed >= m_interval) {
            if (m_target && m_selector)
                (m_target->*m_selector)(m_elapsed);
            // Reset to zero rather than reduced by the interval, so the 0.1 over in the example
            // above is not carried into the next period.
            m_elapsed = 0.0f;
        }
        return;
    }

    // With a delay, the first call waits for the delay instead of the interval, and the time past
    // the delay is kept as a head start; later calls use the interval branch. A forever timer with
    // a delay comes here once, then takes the branch above.
    if (m_useDelay) {
        if (m_elapsed >= m_delay) {
            if (m_target && m_selector)
                (m_target->*m_selector)(m_elapsed);
            m_elapsed -= m_delay;
            m_timesExecuted += 1;
            m_useDelay = false;
        }
    } else if (m_elapsed >= m_interval) {
        if (m_target && m_selector)
            (m_target->*m_selector)(m_elapsed);
        m_elapsed = 0.0f;
        m_timesExecuted += 1;
    }

    // A repeat of n allows n + 1 calls: with repeat 2 the third call makes the count 3, which
    // exceeds 2, so the timer unschedules its own selector. When this runs inside the scheduler's
    // update loop, unscheduleSelector keeps the timer alive until the call returns.
    if (!m_runForever && m_timesExecuted > m_repeat && m_scheduler)
        m_scheduler->unscheduleSelector(m_selector, m_target);
}

// ---------------------------------------------------------------------------------------------
// KTScheduler

KTScheduler::KTScheduler() = default;

KTScheduler::~KTScheduler() {
    unscheduleAll();
}

void KTScheduler::scheduleSelector(SEL_SCHEDULE selector, KTObject* target, float interval,
                                   bool paused) {
    scheduleSelector(selector, target, interval, kKTRepeatForever, 0.0f, paused);
}

// The paused flag applies only when the target gets its first timer entry; an existing entry keeps
// its pause state. A selector that is already scheduled also keeps its repeat count and delay.
void KTScheduler::scheduleSelector(SEL_SCHEDULE selector, KTObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    if (!selector || !target)
        return;

    TimerEntry* entry;
    auto it = m_hashForTimers.find(target);
    if (it == m_hashForTimers.end()) {
        entry = new TimerEntry();
        entry->target = target;
        target->retain();
        entry->paused = paused;
        entry->timers.reserve(10);
        // Appended at the tail, so update() runs each target's timers in the order that target
        // first got a timer.
        entry->prev = m_timersTail;
        if (m_timersTail)
            m_timersTail->next = entry;
        else
            m_timersHead = entry;
        m_timersTail = entry;
        m_hashForTimers.emplace(target, entry);
    } else {
        entry = it->second;
        for (KTTimer* timer : entry->timers) {
            if (timer->getSelector() == selector) {
                // Already scheduled: only the interval changes.
                timer->setInterval(interval);
                return;
            }
        }
    }

    // A timer added to the target whose timers update() is running is reached in the same tick,
    // because that loop rereads the array size. Its first update only starts it.
    KTTimer* timer = new KTTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay, this);
    entry->timers.push_back(timer); // the array's reference is the creation reference
}

void KTScheduler::removeTimerEntry(TimerEntry* entry) {
    for (KTTimer* timer : entry->timers)
        timer->release();
    entry->timers.clear();
    // Called while the entry's links are still intact, before it is unlinked and freed.
    KTListWalk<TimerEntry>::forget(m_timerWalks, entry);
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        m_timersHead = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    else
        m_timersTail = entry->prev;
    m_hashForTimers.erase(entry->target);
    // Copied out because the entry is deleted before its target is released.
    KTObject* target = entry->target;
    delete entry;
    // Last, so a target destroyed here may call back into the scheduler.
    target->release();
}

void KTScheduler::unscheduleSelector(SEL_SCHEDULE selector, KTObject* target) {
    if (!target || !selector)
        return;
    auto it = m_hashForTimers.find(target);
    if (it == m_hashForTimers.end())
        return;
    TimerEntry* entry = it->second;

    // Only the first timer with this selector is removed; scheduleSelector never stores two timers
    // with the same selector for one target.
    for (size_t i = 0; i < entry->timers.size(); ++i) {
        KTTimer* timer = entry->timers[i];
        if (timer->getSelector() != selector)
            continue;

        // The running timer gets one extra reference, so the release below cannot destroy it while
        // its update() is still on the stack. update() drops that reference after the call, and
        // the flag prevents a second retain.
        if (timer == entry->currentTimer && !entry->currentTimerSalvaged) {
            timer->retain();
            entry->currentTimerSalvaged = true;
        }
        // Erasing shifts later timers down one place. Example: with the walk on index 2, removing
        // index 0 moves the walk to 1, and update()'s increment then reaches index 2, which now
        // holds the timer that was at 3.
        entry->timers.erase(entry->timers.begin() + static_cast<std::ptrdiff_t>(i));
        timer->release();

        // Keep the walk on the timer that moved into the freed place. Signed, so a second
        // removal in the same call cannot move the walk before the start of the array.
        if (entry->timerIndex >= static_cast<int>(i))
            entry->timerIndex--;

        // An emptied entry that update() is running is left in place and removed by update() after
        // its loop, unless new timers arrive first.
        if (entry->timers.empty()) {
            if (m_currentTarget == entry)
                m_currentTargetSalvaged = true;
            else
                removeTimerEntry(entry);
        }
        return;
    }
}

// Priority-zero targets keep the default priority 0 and go at the tail, so they run in
// registration order.
void KTScheduler::appendIn(List& list, KTObject* target, bool paused) {
    ListEntry* e = new ListEntry();
    e->target = target;
    e->paused = paused;
    e->prev = list.tail;
    if (list.tail)
        list.tail->next = e;
    else
        list.head = e;
    list.tail = e;

    // The map entry records which list holds the node, so removal can unlink it from the right
    // list without searching.
    UpdateEntry hashEntry;
    hashEntry.list = &list;
    hashEntry.entry = e;
    hashEntry.target = target;
    target->retain();
    m_hashForUpdates.emplace(target, hashEntry);
}

void KTScheduler::priorityIn(List& list, KTObject* target, int priority, bool paused) {
    ListEntry* e = new ListEntry();
    e->target = target;
    e->priority = priority;
    e->paused = paused;

    // Before the first entry of strictly greater priority: equal priorities run in the order
    // they were registered.
    ListEntry* at = list.head;
    // Example: with priorities -5, -3, -3, -1, a new -3 passes the first three and goes before -1.
    while (at && at->priority <= priority)
        at = at->next;
    if (!at) {
        e->prev = list.tail;
        if (list.tail)
            list.tail->next = e;
        else
            list.head = e;
        list.tail = e;
    } else {
        e->next = at;
        e->prev = at->prev;
        if (at->prev)
            at->prev->next = e;
        else
            list.head = e;
        at->prev = e;
    }

    UpdateEntry hashEntry;
    hashEntry.list = &list;
    hashEntry.entry = e;
    hashEntry.target = target;
    target->retain();
    m_hashForUpdates.emplace(target, hashEntry);
}

void KTScheduler::scheduleUpdateForTarget(KTObject* target, int priority, bool paused) {
    if (!target)
        return;
    auto it = m_hashForUpdates.find(target);
    if (it != m_hashForUpdates.end()) {
        // Revives an entry removed earlier in this tick; priority and pause stay.
        it->second.entry->markedForDeletion = false;
        return;
    }
    // The sign picks the list. update() runs the negative list, then zero, then positive, so a
    // lower priority always runs earlier.
    if (priority == 0)
        appendIn(m_updates0, target, paused);
    else if (priority < 0)
        priorityIn(m_updatesNeg, target, priority, paused);
    else
        priorityIn(m_updatesPos, target, priority, paused);
}

void KTScheduler::unlink(List& list, ListEntry* entry) {
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        list.head = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    else
        list.tail = entry->prev;
}

void KTScheduler::removeUpdateFromHash(ListEntry* entry) {
    auto it = m_hashForUpdates.find(entry->target);
    if (it == m_hashForUpdates.end())
        return;
    // Copied out because erasing the map element destroys the stored UpdateEntry. The target is
    // released after the erase, so a destructor that calls back finds no node.
    UpdateEntry hashEntry = it->second;
    KTListWalk<ListEntry>::forget(m_updateWalks, hashEntry.entry);
    unlink(*hashEntry.list, hashEntry.entry);
    delete hashEntry.entry;
    m_hashForUpdates.erase(it);
    hashEntry.target->release();
}

void KTScheduler::unscheduleUpdateForTarget(const KTObject* target) {
    if (!target)
        return;
    auto it = m_hashForUpdates.find(target);
    if (it == m_hashForUpdates.end())
        return;
    // Inside update(), nodes are only marked: runList and purgeList hold a saved next pointer that
    // freeing here would invalidate. Marked nodes are skipped and are freed by purgeList at the
    // end of the tick.
    if (m_updateHashLocked)
        it->second.entry->markedForDeletion = true;
    else
        removeUpdateFromHash(it->second.entry);
}

void KTScheduler::unscheduleAllForTarget(KTObject* target) {
    if (!target)
        return;
    unscheduleTimersForTarget(target);
    unscheduleUpdateForTarget(target);
}

void KTScheduler::unscheduleTimersForTarget(KTObject* target) {
    auto it = m_hashForTimers.find(target);
    if (it != m_hashForTimers.end()) {
        TimerEntry* entry = it->second;
        // Only a running timer still in the array needs the extra reference, as in
        // unscheduleSelector.
        bool currentInArray = false;
        for (KTTimer* t : entry->timers)
            if (t == entry->currentTimer)
                currentInArray = true;
        if (currentInArray && !entry->currentTimerSalvaged) {
            entry->currentTimer->retain();
            entry->currentTimerSalvaged = true;
        }
        // Release last to first, emptying the count before each release.
        while (!entry->timers.empty()) {
            KTTimer* t = entry->timers.back();
            entry->timers.pop_back();
            t->release();
        }
        // With the array empty, update()'s loop over this entry stops after the current timer,
        // because the index is compared against size zero. The running entry itself waits for that
        // loop to remove it.
        if (m_currentTarget == entry)
            m_currentTargetSalvaged = true;
        else
            removeTimerEntry(entry);
    }
}

void KTScheduler::unscheduleAllWithMinPriority(int minPriority) {
    // Every timer goes whatever the minimum; per-frame updates only from the minimum up, so a
    // target below it keeps its update even when it also had timers.
    // A target released here may unschedule others from its destructor, the next entry
    // included: the walks follow that. While locked the update entries only get marked.
    {
        KTListWalk<TimerEntry> walk(m_timerWalks);
        for (TimerEntry* entry = m_timersHead; entry; entry = walk.next) {
            walk.next = entry->next;
            unscheduleTimersForTarget(entry->target);
        }
    }

    auto sweep = [this](List& list, bool checkPriority, int minimum) {
        KTListWalk<ListEntry> walk(m_updateWalks);
        for (ListEntry* e = list.head; e; e = walk.next) {
            walk.next = e->next;
            if (!checkPriority || e->priority >= minimum)
                unscheduleUpdateForTarget(e->target);
        }
    };
    // Example with minPriority -3: negative nodes of -3 and up, the whole zero list and the whole
    // positive list go. With minPriority 5, only positive nodes of 5 and up go.
    if (minPriority < 0)
        sweep(m_updatesNeg, true, minPriority);
    if (minPriority <= 0)
        sweep(m_updates0, false, 0);
    sweep(m_updatesPos, true, minPriority);
}

void KTScheduler::unscheduleAll() {
    // Every priority is at least kKTPrioritySystem, so each update node and each timer is removed.
    unscheduleAllWithMinPriority(kKTPrioritySystem);
}

void KTScheduler::pauseTarget(KTObject* target) {
    setTargetPaused(target, true);
}

void KTScheduler::resumeTarget(KTObject* target) {
    setTargetPaused(target, false);
}

// Both the timer entry and the update node are changed, so timers and the per-frame update pause
// together. A target with neither is ignored.
void KTScheduler::setTargetPaused(KTObject* target, bool paused) {
    if (!target)
        return;
    auto it = m_hashForTimers.find(target);
    if (it != m_hashForTimers.end())
        it->second->paused = paused;
    auto up = m_hashForUpdates.find(target);
    if (up != m_hashForUpdates.end())
        up->second.entry->paused = paused;
}

// When a target has both, the timer entry's flag gives the answer; with neither, the result is
// false.
bool KTScheduler::isTargetPaused(KTObject* target) {
    auto it = m_hashForTimers.find(target);
    if (it != m_hashForTimers.end())
        return it->second->paused;
    auto up = m_hashForUpdates.find(target);
    if (up != m_hashForUpdates.end())
        return up->second.entry->paused;
    return false;
}

bool KTScheduler::hasUpdateForTarget(const KTObject* target) const {
    auto up = m_hashForUpdates.find(target);
    // A node marked during update() is still in the map but counts as gone.
    return up != m_hashForUpdates.end() && !up->second.entry->markedForDeletion;
}

bool KTScheduler::isScheduled(SEL_SCHEDULE selector, const KTObject* target) const {
    auto it = m_hashForTimers.find(target);
    if (it == m_hashForTimers.end())
        return false;
    for (KTTimer* t : it->second->timers)
        if (t->getSelector() == selector)
            return true;
    return false;
}

unsigned int KTScheduler::timerCountForTarget(const KTObject* target) const {
    auto it = m_hashForTimers.find(target);
    return it == m_hashForTimers.end() ? 0u : static_cast<unsigned int>(it->second->timers.size());
}

void KTScheduler::update(float dt) {
    // The lock stays set through purgeList too. A target released there may unschedule others, and
    // those must only be marked so the purge's saved next pointer stays valid.
    m_updateHashLocked = true;

    // Example: a scale of 0.5 turns a 1/60 s tick into 1/120 s for both per-frame updates and
    // timers.
    if (m_timeScale != 1.0f)
        dt *= m_timeScale;

    auto runList = [dt](List& list) {
        for (ListEntry* e = list.head; e;) {
            ListEntry* next = e->next;
            // next is read before the call, and under the lock no node is freed during it, so the
            // saved pointer stays valid whatever the target does.
            if (!e->paused && !e->markedForDeletion)
                e->target->update(dt);
            e = next;
        }
    };
    runList(m_updatesNeg);
    runList(m_updates0);
    runList(m_updatesPos);

    KTListWalk<TimerEntry> walk(m_timerWalks);
    for (TimerEntry* entry = m_timersHead; entry; entry = walk.next) {
        // Marks the entry as running, so unscheduleSelector and unscheduleTimersForTarget defer
        // freeing it.
        m_currentTarget = entry;
        m_currentTargetSalvaged = false;

        // A paused entry's timers are not updated at all, so their elapsed time does not grow
        // while paused.
        if (!entry->paused) {
            // The index lives in the entry so unscheduleSelector can shift it when it erases from
            // this array during the call.
            for (entry->timerIndex = 0; entry->timerIndex < static_cast<int>(entry->timers.size());
                 ++entry->timerIndex) {
                entry->currentTimer = entry->timers[static_cast<size_t>(entry->timerIndex)];
                entry->currentTimerSalvaged = false;
                entry->currentTimer->update(dt);
                if (entry->currentTimerSalvaged) {
                    // Removed during its own call; kept alive until now.
                    entry->currentTimer->release();
                }
                entry->currentTimer = nullptr;
            }
        }

        // Releasing the target may remove the next entry too; the walk follows that.
        walk.next = entry->next;
        m_currentTarget = nullptr;
        // Removed only if still empty: if the target got a new selector after being emptied, the
        // entry stays.
        if (m_currentTargetSalvaged && entry->timers.empty())
            removeTimerEntry(entry);
    }

    // Frees the nodes marked during this tick. Nodes revived by scheduleUpdateForTarget are no
    // longer marked and stay.
    auto purgeList = [this](List& list) {
        for (ListEntry* e = list.head; e;) {
            ListEntry* next = e->next;
            if (e->markedForDeletion)
                removeUpdateFromHash(e);
            e = next;
        }
    };
    purgeList(m_updatesNeg);
    purgeList(m_updates0);
    purgeList(m_updatesPos);

    m_updateHashLocked = false;
    m_currentTarget = nullptr;
}

} // namespace kite
