#pragma once

#include <vector>

#include "Classes/run/Role.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

class ItemSprite;
class MapLayer;
class Npc;

// Hero states (Role::state).
enum MajorRoleState {
    kHeroDropIn = 0,
    kHeroReady = 1,
    kHeroRun = 2,
    kHeroJump = 3,
    kHeroFall = 4,
    kHeroWin = 5,
    kHeroDie = 6,
    kHeroRunAttack = 7,
    kHeroFly = 8,
    kHeroDriveRun = 12,
    kHeroDriveJump = 13,
    kHeroDriveFall = 14,
    kHeroDriveHit = 15,
    kHeroAttack = 19,
    kHeroHurt = 25,
};

// The player's hero: the "MajorBoy" armature, stepped once per frame by the map and steered by
// the touches the map hands on. It drops in, gets ready, runs, jumps, glides, falls and flies.
// Item effects, collisions and dress-up live in MajorRoleEffects.cpp, MajorRoleCollision.cpp
// and MajorRoleDress.cpp.
class MajorRole : public Role {
public:
    static constexpr float kGroundLine = 55.0f;
    static constexpr float kStartSpeed = 3.0f;
    static constexpr float kBaseVerticalSpeed = 15.0f;
    static constexpr float kBaseGravity = 1.0f;
    static constexpr float kHeldGravityFactor = 0.4f;
    static constexpr float kGlideFallSpeed = 2.5f;
    static constexpr float kGiantStep = 18.0f;
    static constexpr float kRushStep = 40.0f;
    static constexpr float kGiantTaskThreshold = 18.0f;
    static constexpr float kGiantTaskDecrement = 6.0f;
    static constexpr float kFlySpeed = 4.0f;
    static constexpr float kFlySpeedCap = 20.0f;
    static constexpr float kFlyAcceleration = 0.1f;
    static constexpr float kFlyFloor = 20.0f;
    static constexpr float kFlyCeilingMargin = 70.0f;
    static constexpr float kFootstepInterval = 0.35f;

    // Null (with a log line) when the armature cannot be built.
    static MajorRole* create(int index);
    // The sprite sheets of the clothes and of the hero's effects (sparks, bursts, smoke).
    static void loadSheets();

    MajorRole();
    ~MajorRole() override;
    bool initWithIndex(int index);

    virtual int getDress() { return m_dress; }
    virtual void setDress(int value);
    virtual int getVehicleId() { return m_vehicleId; }
    virtual void setVehicleId(int value) { m_vehicleId = value; }
    virtual bool getHasOwnVehicle() { return m_hasOwnVehicle; }
    virtual void setHasOwnVehicle(bool value) { m_hasOwnVehicle = value; }
    virtual bool getIsInvincible() { return m_isInvincible; }
    virtual void setIsInvincible(bool value) { m_isInvincible = value; }
    virtual bool getIsDriving() { return m_isDriving; }
    virtual void setIsDriving(bool value) { m_isDriving = value; }
    virtual bool getIsRush() { return m_isRush; }
    virtual void setIsRush(bool value) { m_isRush = value; }
    virtual float getRushLimit() { return m_rushLimit; }
    virtual void setRushLimit(float value) { m_rushLimit = value; }
    virtual bool getIsFormOn() { return m_isFormOn; }
    virtual void setIsFormOn(bool value) { m_isFormOn = value; }
    virtual bool getIsMoving() { return m_isMoving; }
    virtual void setIsMoving(bool value) { m_isMoving = value; }
    virtual bool getExtraFlag() { return m_extraFlag; }
    virtual void setExtraFlag(bool value) { m_extraFlag = value; }
    virtual std::vector<Npc*> getNpcList() { return m_npcList; }
    virtual void setNpcList(std::vector<Npc*> value) { m_npcList = value; }
    virtual int getCoins() { return m_coins; }
    virtual void setCoins(int value) { m_coins = value; }
    virtual int getSkyCount() { return m_skyCount; }
    virtual void setSkyCount(int value) { m_skyCount = value; }
    virtual bool getIsHit() { return m_isHit; }
    virtual void setIsHit(bool value) { m_isHit = value; }
    virtual float getGiantTime() { return m_giantTime; }
    virtual void setGiantTime(float value) { m_giantTime = value; }
    virtual float getMagnetTime() { return m_magnetTime; }
    virtual void setMagnetTime(float value) { m_magnetTime = value; }
    virtual float getRushDistance() { return m_rushDistance; }
    virtual void setRushDistance(float value) { m_rushDistance = value; }
    virtual int getMaxHp() { return m_maxHp; }
    virtual void setMaxHp(int value) { m_maxHp = value; }

    // The coins of this run, as the screens name them.
    int getRunCoins() { return m_coins; }
    void setRunCoins(int value) { m_coins = value; }
    // The settlement adds the task reward to the coins in place.
    int* getRunCoinsField() { return &m_coins; }

    void setState(int newState);
    int getState() { return state; }
    int getPreviousState() { return m_previousState; }
    void step(float dt);
    void touchDown(const kite::KTPoint* location, bool flag);
    void touchUp(const kite::KTPoint* location, bool flag);
    void startRunning();
    void resetJump();
    bool isGiantOnly() { return giantFlag && !m_isRush; }
    bool isRushing() { return giantFlag && m_isRush; }
    void setFormFlag();
    void startFootsteps(float interval);
    void stopFootsteps();
    void onMovementEvent(kite::extension::KTArmature* armature,
                         kite::extension::MovementEventType type, const char* movementName);
    void onDeathMoveEnd();

    // Item effects and power modes (MajorRoleEffects.cpp).
    void applyItem(ItemSprite* item);
    void showCoinBurst(kite::KTNode* node);
    void startInvincible(float seconds);
    void onInvincibleEnd(float dt);
    void startGiant(float seconds);
    void endGiant(bool showSmoke);
    void onGiantTimeOut(float dt);
    void enterVehicle(int vehicleId);
    void leaveVehicle();
    void startMagnet(float seconds);
    void onMagnetEnd(float dt);
    void stopMagnet();
    void updateMagnetFlag();
    void postShieldLost();
    void applyPropUpgrades();
    void applyWornCloth();
    void throwItem();
    void clearMilestoneFlags();
    void recoverSpeed();

    // Collisions and damage (MajorRoleCollision.cpp).
    void checkCollisions();
    void checkMapObjectCollisions();
    void checkNpcCollisions();
    // A character of the road (an Npc; see NpcContact).
    void checkNpcCollision(Role* npc);
    void knockAway(kite::KTNode* node, float angle);
    void showHitSpark(int kind);
    void takeHit(bool costs);

    // Dress-up (MajorRoleDress.cpp).
    void dressByClothType(int clothType);
    void dressPart(int clothType, int part);
    void setBoneSkin(const char* boneName, const char* frameName);
    void setDefaultDress(bool full);
    void hideSideWeapons();

    bool giantFlag = false;
    int wornCloth = 0;
    float giantDistance = 0;
    bool magnetFlag = false;
    float savedSpeed = 0;
    bool flyRising = false;
    float flySpeed = 0;
    float flyAcceleration = 0;
    float savedAnimationSpeed = 1.0f;
    int lastHitKind = 0;
    float giantTaskDistance = 0;
    bool readyDone = false;
    float animationTimer = 0;
    bool jumpAnimationDone = false;
    bool touchHeld = false;
    bool reDressing = false;
    bool fullDress = false;
    bool sideWeaponsHidden = false;
    kite::KTNode* footstepNode = nullptr;
    int driveStompCount = 0;
    int stompCount = 0;
    bool firstDress = true;

private:
    void setUpForRun();
    void stepDropIn(float f);
    void stepReady();
    void stepJump(float f, int nextState, bool rushFactor);
    void stepFall(float f);
    void stepDriveFall(float f);
    void stepFly(float f);
    void applyGround(float f);
    void landingShake();
    // Back on the road after the fall that follows a sky duel: the carry ends.
    void endCarryOnLanding();
    void playJumpSound();
    // In giant mode plays the giant's movement (unless rushing) and answers true.
    bool playGiantMovement(const char* movement);
    void onLeftStep();
    void onRightStep();
    void onHitSparkDue();
    void playHitSound();
    void playHitSoundEnd();
    void playSmokePuff();
    void onThrownItemLanded(kite::KTNode* node);
    void bounceOff();
    // A message to the heads-up display's queue, and one to the map's.
    static void postHud(int type, int intParam4 = 0, float floatParam2 = 0);
    static void postMap(int type);
    static MapLayer* map();

    int m_dress = 0;
    int m_vehicleId = 0;
    bool m_hasOwnVehicle = false;
    bool m_isInvincible = false;
    bool m_isDriving = false;
    bool m_isRush = false;
    float m_rushLimit = 0;
    bool m_isFormOn = true;
    bool m_isMoving = false;
    bool m_extraFlag = false;
    std::vector<Npc*> m_npcList;
    int m_coins = 0;
    int m_skyCount = 5;
    bool m_isHit = false;
    float m_giantTime = 0;
    float m_magnetTime = 0;
    float m_rushDistance = 0;
    int m_maxHp = 0;
    int m_previousState = 0;
};
