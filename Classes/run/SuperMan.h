#pragma once

#include "Classes/run/Role.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

class MapLayer;

// The flying hero: it overtakes the hero, teases it, waits ahead out of view and, when called,
// swoops down so the hero can catch it and be carried up into the sky duel.
//
// Phases: 0 enter, 1 tease, 2 wait, 3 run-in, 4 swoop, 5 lift, 6 escape, 7 hover.
class SuperMan : public Role {
public:
    static constexpr float kGroundLine = 400;
    static constexpr float kEntryHeight = 300;
    static constexpr float kClimbHeight = 340;
    static constexpr float kLiftHeight = 700;
    static constexpr float kHoverLow = 600;
    static constexpr float kAlongsideLimit = 2400;
    static constexpr int kCallSpacing = 3000;

    // Null (and logged) when the armature "SuperMan" cannot be built.
    static SuperMan* create();

    SuperMan();
    ~SuperMan() override;
    bool init() override;

    void setPhase(int phase);
    int getPhase() { return phase; }
    void step(float dt);
    // 0 once it has arrived near the view's right edge (and starts teasing), else 180.
    int checkArrive();
    void setCruiseSpeed() { setSpeed(6.5f); }
    void checkCatch();
    void onTeaseEnd(kite::KTNode* bubble);
    void onMovementEvent(kite::extension::KTArmature* armature,
                         kite::extension::MovementEventType type, const char* movementId);

    bool catching = false;
    bool risen = false;
    int phase = 2;
    bool teasePosted = false;
    float alongsideDistance = 0;
    bool flyPlayed = false;
    int smileCount = 0;
    bool sinking = true;

private:
    void stepWait(float f);
    void stepRunIn();
    void stepSwoop(float f);
    void stepLift(float f);
    void stepEscape();
    void stepHover(float f);
    // The bonus phase or the boss chase sends it away.
    bool isAway();
    void flee();
};
