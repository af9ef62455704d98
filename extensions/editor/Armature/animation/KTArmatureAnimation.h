/*
 * Declares the armature animation player, its two event records and the member-function pointer
 * types for movement and frame callbacks. Tweens and the player's own state machine call
 * movementEvent and frameEvent, which copy the details into KTMovementEvent and KTFrameEvent
 * records; update delivers them later through the registered target and pointer. The selector
 * macros cast a member function of a KTObject subclass to these pointer types.
 */
#pragma once

#include <string>
#include <vector>

#include "extensions/editor/Armature/animation/KTProcessBase.h"

namespace kite {
class KTArray;
} // namespace kite

namespace kite::extension {

class KTAnimationData;
class KTArmature;
class KTBone;
class KTMovementData;
class KTTween;

// Numerically equal to MovementEventKind, so values can be converted between the two enums.
enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };
enum MovementEventKind { MOVEMENT_START = 0, MOVEMENT_COMPLETE = 1, MOVEMENT_LOOP_COMPLETE = 2 };

// Called as member functions on the registered target, so the target must be an object of the
// class the function belongs to.
typedef void (KTObject::*SEL_MovementEventCallFunc)(KTArmature*, MovementEventType, const char*);
typedef void (KTObject::*SEL_FrameEventCallFunc)(KTBone*, const char*, int, int);
#define movementEvent_selector(_SELECTOR) (::kite::extension::SEL_MovementEventCallFunc)(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) (::kite::extension::SEL_FrameEventCallFunc)(&_SELECTOR)

// Strings are copied in, so a record outlives the character pointer passed to frameEvent.
struct KTFrameEvent {
    KTBone* bone = nullptr;
    std::string frameEventName;
    int originFrameIndex = 0;
    int currentFrameIndex = 0;
};

struct KTMovementEvent {
    KTArmature* armature = nullptr;
    MovementEventType movementType = START;
    std::string movementID;
};

// The armature's animation player: picks a movement, starts every bone's tween, and reports
// frame and movement events after all tweens have written their poses.
class KTArmatureAnimation : public KTProcessBase {
public:
    static KTArmatureAnimation* create(KTArmature* armature);
    KTArmatureAnimation();
    ~KTArmatureAnimation() override;

    virtual bool init(KTArmature* armature);
    // Another name for the speed scale.
    virtual void setAnimationScale(float scale) { setSpeedScale(scale); }
    virtual float getAnimationScale() { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() { return m_speedScale; }
    // Does nothing; the frame interval is the m_animationInternal member of KTProcessBase.
    virtual void setAnimationInterval(float) {}

    // -1 for durationTo, durationTween or loop and 10000 for tweenEasing take the movement's
    // own values. An unknown name is ignored with a log line.
    virtual void play(const char* movementName, int durationTo = -1, int durationTween = -1,
                      int loop = -1, int tweenEasing = 10000);
    virtual void playByIndex(int index, int durationTo = -1, int durationTween = -1, int loop = -1,
                             int tweenEasing = 10000);
    virtual void playWithIndex(int index, int durationTo = -1, int durationTween = -1,
                               int loop = -1, int tweenEasing = 10000);
    // Loops over the list by default.
    virtual void playWithNames(const std::vector<std::string>& names, int durationTo = -1,
                               bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& indexes, int durationTo = -1,
                                 bool loop = true);
    virtual void playWithNameArray(KTArray* names, int durationTo = -1, bool loop = true);
    virtual void playWithIndexArray(KTArray* indexes, int durationTo = -1, bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual KTObject* getUserObject() { return m_userObject; }
    virtual void setUserObject(KTObject* userObject);
    virtual KTAnimationData* getAnimationData() { return m_animationData; }
    virtual void setAnimationData(KTAnimationData* data);

    void update(float dt) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void updateHandler() override;

    void setMovementEventCallFunc(KTObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(KTObject* target, SEL_FrameEventCallFunc callFunc);
    std::string getCurrentMovementID();
    // True while a frame callback runs or during gotoAndPlay; tweens skip queuing frame events
    // then.
    bool isIgnoreFrameEvent() { return m_ignoreFrameEvent; }
    int getMovementCount();
    KTMovementData* getMovementData() { return m_movementData; }

    // Queued by the tweens and the state machine; delivered by update.
    void movementEvent(KTArmature* armature, MovementEventType type, const char* movementID);
    void frameEvent(KTBone* bone, const char* frameEventName, int originFrameIndex,
                    int currentFrameIndex);
    void updateMovementList();

private:
    void deliverEvents();

    KTAnimationData* m_animationData = nullptr;
    float m_speedScale = 1.0f;
    KTMovementData* m_movementData = nullptr;
    KTArmature* m_armature = nullptr;
    std::string m_movementID;
    // Reset to 0 at each loop completion.
    int m_toIndex = 0;
    // The tweens started by the last play; rebuilt by play and emptied by stop.
    KTArray* m_tweenList = nullptr;
    bool m_ignoreFrameEvent = false;
    // Queues reuse their storage: head indexes the oldest undelivered record.
    std::vector<KTFrameEvent> m_frameEventQueue;
    size_t m_frameEventHead = 0;
    std::vector<KTMovementEvent> m_movementEventQueue;
    size_t m_movementEventHead = 0;
    std::vector<std::string> m_movementList;
    bool m_onMovementList = false;
    bool m_movementListLoop = false;
    // Position of the next name to play; wraps in loop mode.
    unsigned int m_movementIndex = 0;
    // durationTo given to each play from the list.
    int m_movementListDurationTo = -1;
    KTObject* m_userObject = nullptr;
    SEL_MovementEventCallFunc m_movementEventCallFunc = nullptr;
    SEL_FrameEventCallFunc m_frameEventCallFunc = nullptr;
    // Not retained: the destructor releases neither target.
    KTObject* m_movementEventTarget = nullptr;
    KTObject* m_frameEventTarget = nullptr;
};

} // namespace kite::extension
