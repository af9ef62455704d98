#pragma once

#include "Classes/run/Role.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTCallFunc.h"

namespace kite {
class KTSprite;
} // namespace kite

class ItemSprite;
class MapLayer;

// Npc states (Role::state).
enum NpcState {
    kNpcRun = 2,
    kNpcJump = 3,
    kNpcFall = 4,
    kNpcDown = 6,
    kNpcAttack = 7,
    kNpcAttackEnd = 10,
    kNpcLying = 11,
};

// A character of the road other than the hero: chasers from behind, passers-by from ahead, the
// followers of the crowd run and the characters of the bonus stretch. The map creates, steps and
// removes them; contact with the hero is decided by the hero's collision code.
class Npc : public Role {
public:
    // Null (with a log line) when the kind's armature is not loaded.
    static Npc* create(int npcType);
    // Registers the armature exports of every kind not yet known to the armature data.
    static void loadArmatures();

    Npc();
    ~Npc() override;
    bool initWithType(int npcType);

    virtual int getFollowDistance() { return followDistance; }
    virtual void setFollowDistance(int value) { followDistance = value; }
    virtual int getNpcType() { return npcType; }
    virtual void setNpcType(int value) { npcType = value; }
    virtual int getFollowPhase() { return followPhase; }
    virtual void setFollowPhase(int value) { followPhase = value; }
    virtual bool getIsMoving() { return moving; }
    virtual void setIsMoving(bool value) { moving = value; }

    void changeState(int newState, bool keepActions);
    int getState() { return state; }
    // The per-frame step, called by the map. (Not the armature's scheduled update, which keeps
    // playing the movements: overriding it would step a character twice a frame.)
    void step(float dt);
    // Knocks the other character down when this one lies in its way.
    void knockOn(Npc* other);
    void onMovementEvent(kite::extension::KTArmature* armature,
                         kite::extension::MovementEventType type, const char* movementName);

    bool fromFront = false;
    int prevState = 2;
    int followDistance = 40;
    int npcType = 0;
    int followPhase = 0;
    bool rushing = false;
    bool moving = false;
    Role* targetRole = nullptr;
    bool bubbleShown = false;
    float animSpeedBase = 1.2f;
    bool bubbleDone = false;
    float attackDistance = 0;

private:
    Role* hero();
    void refreshRects();
    void checkBoards(MapLayer* map);
    void stepFollow(MapLayer* map);
    void stepJump(float f);
    void stepFall(float f);
    void stepSettle(float f);
    void backTip();
    void loveRush();
    void babyRush();
    // A bubble pops up over the head; once it has gone, the character leaps at the hero as soon
    // as it is within reach.
    void bubbleRush(const char* picture, const kite::KTPoint& at, float hold,
                    kite::SEL_CallFunc done, float reach, bool pushWhileFar);
    // The rush bubble: a picture over the head that pops in, stays and pops out.
    kite::KTSprite* addBubble(const char* picture, const kite::KTPoint& position);
    void onBubbleDone();
    void onLoveBubbleDone();
    void onAttackJumpDone();

    kite::KTRect m_frontRect;
    kite::KTSprite* m_bubble = nullptr;
};
