/*
 * Declares the timer that turns accumulated frame time into selector calls, and the scheduler that
 * owns the timers and per-frame update registrations of each target. Targets are keyed by pointer
 * in two maps, and the private entry structs form the linked lists the scheduler walks each tick.
 */
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kite/base/KTListWalk.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTScheduler;

// Member function of a target called by a timer with the elapsed seconds.
typedef void (KTObject::*SEL_SCHEDULE)(float);

// Turns a derived class's member function into a SEL_SCHEDULE by a static_cast of the member
// pointer to the KTObject base.
#define schedule_selector(_SELECTOR) static_cast<kite::SEL_SCHEDULE>(&_SELECTOR)

// Repeat count that means "for ever".
constexpr unsigned int kKTRepeatForever = 4294967294u;

// Priority of the action manager: before every other per-frame update.
constexpr int kKTPrioritySystem = INT32_MIN;

// Adds up the seconds passed to update() and calls its target's selector once per interval. It
// holds a raw target pointer and the scheduler it unschedules itself from.
class KTTimer : public KTObject {
public:
    KTTimer();
    ~KTTimer() override;

    // A timer belongs to the scheduler that runs it; it removes itself from there once its
    // repeat count is used up.
    bool initWithTarget(KTObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                        float delay, KTScheduler* scheduler);

    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }
    SEL_SCHEDULE getSelector() const { return m_selector; }
    KTObject* getTarget() const { return m_target; }
    float getElapsed() const { return m_elapsed; }
    unsigned int getTimesExecuted() const { return m_timesExecuted; }

    void update(float dt) override;

private:
    KTObject* m_target = nullptr;
    // -1 means not started; the first update() only sets it to 0.
    float m_elapsed = -1.0f;
    bool m_runForever = false;
    // True until the delay has been used for the first call.
    bool m_useDelay = false;
    unsigned int m_timesExecuted = 0;
    // Calls allowed after the first; ignored when m_runForever is set.
    unsigned int m_repeat = 0;
    float m_delay = 0.0f;
    float m_interval = 0.0f;
    SEL_SCHEDULE m_selector = nullptr;
    KTScheduler* m_scheduler = nullptr;
};

class KTScheduler : public KTObject {
public:
    KTScheduler();
    ~KTScheduler() override;

    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }

    void update(float dt) override;

    void scheduleSelector(SEL_SCHEDULE selector, KTObject* target, float interval,
                          unsigned int repeat, float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, KTObject* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, KTObject* target);

    void scheduleUpdateForTarget(KTObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const KTObject* target);

    void unscheduleAllForTarget(KTObject* target);
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    void pauseTarget(KTObject* target);
    void resumeTarget(KTObject* target);
    bool isTargetPaused(KTObject* target);

    // Introspection used by tests and tools.
    bool isScheduled(SEL_SCHEDULE selector, const KTObject* target) const;
    bool hasUpdateForTarget(const KTObject* target) const;
    unsigned int timerCountForTarget(const KTObject* target) const;

private:
    void setTargetPaused(KTObject* target, bool paused);

    // Node of a per-frame update list; priority orders it within its list.
    struct ListEntry {
        ListEntry* prev = nullptr;
        ListEntry* next = nullptr;
        KTObject* target = nullptr;
        int priority = 0;
        bool paused = false;
        // Set during update() instead of freeing the node; cleared again if the target is
        // rescheduled.
        bool markedForDeletion = false;
    };
    struct List {
        ListEntry* head = nullptr;
        ListEntry* tail = nullptr;
    };
    // What m_hashForUpdates stores: the node and the list it sits in, so removal can unlink it
    // without searching.
    struct UpdateEntry {
        List* list = nullptr;
        ListEntry* entry = nullptr;
        KTObject* target = nullptr;
    };
    struct TimerEntry {
        std::vector<KTTimer*> timers;
        KTObject* target = nullptr;
        // Signed index of the timer update() is running, moved back by removals so the walk skips
        // none.
        int timerIndex = 0;
        KTTimer* currentTimer = nullptr;
        // True once the running timer has the extra reference that update() releases after its
        // call.
        bool currentTimerSalvaged = false;
        bool paused = false;
        TimerEntry* prev = nullptr; // insertion order
        TimerEntry* next = nullptr;
    };

    void appendIn(List& list, KTObject* target, bool paused);
    void priorityIn(List& list, KTObject* target, int priority, bool paused);
    void removeUpdateFromHash(ListEntry* entry);
    void removeTimerEntry(TimerEntry* entry);
    void unscheduleTimersForTarget(KTObject* target);
    static void unlink(List& list, ListEntry* entry);

    float m_timeScale = 1.0f;
    List m_updatesNeg;
    List m_updates0;
    List m_updatesPos;
    // Keys are const pointers so the const query methods can look targets up.
    std::unordered_map<const KTObject*, UpdateEntry> m_hashForUpdates;
    std::unordered_map<const KTObject*, TimerEntry*> m_hashForTimers;
    TimerEntry* m_timersHead = nullptr;
    TimerEntry* m_timersTail = nullptr;
    // The timer entry update() is running, or null; removal of that entry is deferred through
    // m_currentTargetSalvaged.
    TimerEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    // Set for the whole of update(); while it is set, unscheduleUpdateForTarget only marks nodes.
    bool m_updateHashLocked = false;
    // Passed to each KTListWalk made over timer entries, and to forget when an entry is freed;
    // m_updateWalks does the same for update nodes.
    KTListWalk<TimerEntry>* m_timerWalks = nullptr;
    KTListWalk<ListEntry>* m_updateWalks = nullptr;
};

} // namespace kite
