#pragma once

#include <vector>

#include "Classes/run/CameraPosition.h"
#include "Classes/run/MapBgNode.h"
#include "Classes/run/RunControls.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTMotionStreak;
class KTSprite;
class KTSpriteBatchNode;
class KTSpriteFrame;
} // namespace kite

class MajorRole;
class Message;
class Npc;
class Role;

// Z orders and tags on the road layer.
enum MapLayerZ {
    // Above the road's scenery (its strip and deck rows, all of one sheet), so that the
    // scenery draws in one batch under the smoke.
    kMapZSmoke = 1800,
    kMapZPhotographer = 1900,
    kMapZItems = 1960,
    // Coin bursts above every item, so that the items' sheet is not split by them.
    kMapZBursts = 1961,
    kMapZCharacters = 1970,
    kMapZStreak = 1999,
    kMapZHero = 2000,
    kMapZDust = 2001,
    kMapZRecordDust = 2099,
    kMapZRecordMarker = 2100,
};
enum MapLayerTag {
    kMapTagRecordMarker = 1007,
    kMapTagRecordBoard = 1008,
    kMapTagFallingBoard = 999,
    kMapTagFlyingPickUp = 9999,
};

// The play field of a run: the fit-scaled root and the scrolled world with its background
// layers, the hero, the items and characters on the map, the camera and the run's phase flags.
// Everything of the run reaches it through DataCenter and reads its fields directly.
//
// Its per-frame step runs at a fixed 60 Hz (`tick` feeds `updateMap` whole steps), so a run is
// the same at any frame rate.
class MapLayer : public kite::KTLayer, public MapBgHost {
public:
    static constexpr float kStep = 1.0f / 60;

    static MapLayer* create();

    MapLayer();
    ~MapLayer() override;
    bool init() override;

    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchMoved(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchEnded(kite::KTTouch* touch, kite::KTEvent* event) override;

    virtual int getBonusState() { return bonusState; }
    virtual void setBonusState(int value) { bonusState = value; }
    virtual bool getIsCrowdMode() { return isCrowdMode; }
    virtual void setIsCrowdMode(bool value) { isCrowdMode = value; }
    virtual int getCrowdState() { return crowdState; }
    virtual void setCrowdState(int value) { crowdState = value; }
    virtual int getSuperManState() { return superManState; }
    virtual void setSuperManState(int value) { superManState = value; }
    virtual float getFrameDistance() { return frameDistance; }
    virtual void setFrameDistance(float value) { frameDistance = value; }
    // The sky duel's state as the screens see it (the carry state).
    int getSkyState() { return superManState; }
    void setSkyState(int value) { superManState = value; }

    // The road layer (kind 1), or null.
    MapBgNode* getMainBgNode();
    // The theme's special layer (kind 2), or null.
    MapBgNode* getBgNodeOfKind2();
    void addBgLayers(int mapType, bool withRoad);
    // Swaps the background for another map type over twice fadeTime.
    void changeTheme(int mapType, float fadeTime);
    void createHero();
    void resetGameOverFlags();
    void startShake();
    void stopShake();
    void updateCamera(float dt);
    void snapCamera();
    void showHeroDust();

    // MapBgHost
    kite::KTNode* getBgParent() override { return worldNode; }
    std::vector<MapBgNode*>& getBgLayers() override { return bgNodes; }
    kite::KTPoint getBgViewOrigin() override { return camera.getViewOrigin(); }
    kite::KTNode* getBgActionNode() override { return this; }
    void onThemeChangeEnded() override { isThemeChanging = false; }

    // The run's step (MapLayerStep.cpp).
    void tick(float dt);
    void updateMap(float dt);
    void placeItemShape(int kind, float& nextX, float& gap, bool& armed);
    void checkGameOver();
    bool isFallEnd() { return false; }
    bool isDeathEnd();
    int getMilestoneDistance();
    void enterMilestone();
    void updatePhotographer();
    void updateFallingBoards();
    void updateDecorations();
    void pruneGroundNpcs();
    void removeOldItems();
    void updateCarry(float dt);
    void updateHeroTrail(float dt);
    void updateShake(float dt);
    void updateRecordFireworks();
    void updateBossChase();
    void updateMilestone();
    void updateSuperManCall(float dt);

    // Map messages (MapLayerMessages.cpp).
    void handleMessages();
    void handleMessage(Message* message);
    void startBossChase();
    void endBossChase();
    void onBossChaseFlash();
    void onBossChaseEndFlash();
    void endRun(float heroX);
    void onRecordLanded(kite::KTNode* marker);
    void onRecordFireworks(kite::KTNode* marker);
    void finishRun();
    void flashScenery(float gap);
    void restoreScenery();
    void postAfterStart();
    void postSuperManCruise();
    void postReadyGo();
    void showFlyingPickUp();
    void endBonusPhase();
    void clearMap();

    // Characters and their groups (MapLayerGroups.cpp).
    void stepNpcs(float dt);
    void knockOnNpcs();
    void placeNpcGroups();
    void placeCrowdNpcs();
    void addCrowdNpc();
    void pruneCrowdNpcs();
    void removeAllNpcs();
    // A row of characters laid by the tutorial: count of a kind (-1 draws one kind for the row),
    // the first at x and each next one a random spacingMin to spacingMax further on, each
    // walking slowBy units a step slower than its kind does; the last carries the tutorial's
    // marker tag.
    void placeNpcRow(int count, int npcType, float x, float spacingMin = 130,
                     float spacingMax = 150, float slowBy = 0);
    void throwNpcAway();
    // The crowd run, the carry and the bonus phase (MapLayerPhases.cpp).
    void updateCrowd(float dt);
    void endCrowd();
    void startCarry();
    void endCarry();
    void updateBonus(float dt);
    void updateAfterBonus(float dt);
    void placeShapeAhead(int shapeId, int itemType);

    // The flying hero; empty until it exists (MapLayerSky.cpp).
    void createSuperMan();
    void stepSuperMan(float dt);
    int getSuperManPhase();
    void setSuperManPhase(int phase);
    void setSuperManCruiseSpeed();
    void playSuperManMovement(const char* name);
    // Takes the sky duel's enemy off when the sky stretch ends.
    void removeDuelEnemy();

    kite::KTSpriteBatchNode* coinBatch = nullptr;
    // The coin picture the batch draws (retained).
    kite::KTSpriteFrame* coinFrame = nullptr;
    kite::KTNode* worldNode = nullptr;
    kite::KTNode* rootNode = nullptr;
    bool isBonusPhase = false;
    bool touchFlag = true;
    int bonusState = 0;
    int milestoneCount = 0;
    bool isStarted = false;
    float lastShapeEndX = 0;
    float nextShapeX = 0;
    float shapeGap = 0;
    bool shapeArmed = true;
    std::vector<kite::KTNode*> coins;
    std::vector<kite::KTNode*> boards;
    std::vector<kite::KTNode*> specialItems;
    // Polled in bonus state 3 (a DuelOpponent); set by the sky duel.
    kite::KTObject* duelOpponent = nullptr;
    // The flying hero (a Role).
    Role* superMan = nullptr;
    std::vector<Npc*> groundNpcs;
    std::vector<Npc*> crowdNpcs;
    // Pooled decoration sprites; a decoration's tag is its kind, a parent marks it attached.
    std::vector<kite::KTNode*> decorations;
    std::vector<kite::KTNode*> fallingNodes;
    bool isCrowdMode = false;
    int crowdState = 0;
    bool isCarried = false;
    float superManDistance = 0;
    int superManState = 0;
    int superManCount = 0;
    kite::KTMotionStreak* colourStreak = nullptr;
    float frameDistance = 0;
    std::vector<MapBgNode*> bgNodes;
    CameraPosition camera;
    float cameraTick = 0;
    bool skyFlag = false;
    float smokeTimer = 0;
    float themeDelay = 0;
    bool isThemeChanging = false;
    int bossDistance = 0;
    int milestoneDistance = 0;
    bool superManReady = true;
    bool recordPassed = false;
    bool isShaking = false;
    float shakeTimer = 0;
    float superManTimer = 0;
    float crowdDistance = 0;
    bool endByFall = false;
    bool endByDeath = false;
    kite::KTPoint groupStart;
    kite::KTPoint crowdStart;
    float groupGap = 0;
    bool groupArmed = false;
    int groupSize = 0;
    bool crowdArmed = false;
    float crowdGap = 0;
    int afterBonusStep = 0;
    float afterBonusTimer = 0;
    int afterBonusDistance = 0;
    kite::KTSprite* photographer = nullptr;
    bool cameraModeCarried = false;
    bool cameraModeCrowd = false;
    bool cameraModeRun = false;
    bool photographerOn = false;
    float photographerDistance = 0;
    int crowdCount = 0;
    bool crowdRespawn = false;
    float jumpStart = 0;
    float jumpGap = 0;
    bool jumpArmed = false;

private:
    void addToRoad(kite::KTNode* node, int z, int tag = -1);
    void layRecordBoard();
    // Runs the boss-chase flash through the heads-up display (or at once without one).
    void runHudFlash(void (MapLayer::*callback)());

    // A smoke puff behind the running hero, stepped by the map (kept for reuse, no allocation
    // once the run has enough of them).
    struct SmokePuff {
        kite::KTSprite* sprite = nullptr;
        float age = 0;
        float fadeIn = 0;
        bool live = false;
    };
    void makeSmokePuff(const kite::KTPoint& position, float fadeIn, float scale);
    void stepSmokePuffs(float dt);

    RunControls m_controls{this};
    float m_stepTime = 0;
    std::vector<SmokePuff> m_puffs;
    std::vector<kite::KTSpriteFrame*> m_puffFrames;
};

// The run's hero: set when the map creates it, cleared when that hero goes.
MajorRole* getRunHero();
void setRunHero(MajorRole* hero);
