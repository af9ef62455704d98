#pragma once

#include <vector>

#include "Classes/data/TutorialQueries.h"
#include "Classes/run/RunTutorial.h"
#include "kite/nodes/KTNode.h"

class TeachMaskLayer;

enum kTeachStep {
    kTeachStep0 = 0,
    kTeachStep1,
    kTeachStep2,
    kTeachStep3,
    kTeachStep4,
    kTeachStep5,
    kTeachStep6,
    kTeachStep7,
    kTeachStep8,
    kTeachStep9,
    kTeachStep10,
    kTeachStep11,
    kTeachStep12,
    kTeachStep13,
    kTeachStep14,
};

// What the tutorial's steps do to the run on screen: the map, its hero and characters, the
// heads-up display. The defaults act on the running map (DataCenter's map and the run's hero);
// tests install a scripted run.
class TeachRunLink : public Installable<TeachRunLink> {
public:
    virtual ~TeachRunLink() = default;

    virtual bool isStarted();
    virtual float getViewRight();
    virtual float getLastShapeEndX();
    virtual void setNextShapeX(float x);
    // The marker (tag 1009) on the road layer: its x, false when there is none.
    virtual bool findMarkerX(float& x);
    // The marker's tag becomes -1.
    virtual void dropMarker();
    // The lesson the marker ends still lies ahead: the marker is beyond the hero and, when it
    // ends a shape, an obstacle of the shape still stands between the hero and it.
    virtual bool isLessonAhead();
    virtual float getHeroX();
    virtual bool getHeroHit();
    virtual void setHeroHit(bool value);
    virtual bool isHeroGiant();
    virtual bool isHeroDead();
    virtual void clearHeroSlowDown();
    // Some ground character lies knocked down (state 6 or 11).
    virtual bool isNpcKnockedDown();
    virtual void placeShapeAhead(int shapeId, int itemType);
    // A row of count characters of a kind (-1: one drawn for the row), the first at x, each next
    // one a random spacingMin to spacingMax further on, walking slowBy slower than their kind;
    // the last is the marker.
    virtual void placeNpcRow(int count, int npcType, float x, float spacingMin, float spacingMax,
                             float slowBy);
    virtual void enterMilestone();
    virtual void pauseGame();
    virtual void resumeGame();
    virtual bool isSpecialPhase();
    virtual void setDistanceCounting(bool on);
    // Where the dialogs go; null leaves the dialog out (no run or display on screen).
    virtual kite::KTNode* getInfoLayer();
    virtual kite::KTNode* getMapLayer();
    virtual kite::KTNode* getHudLayer();
    virtual kite::KTNode* getProgressBarBackground();
};

// The tutorial of the first runs: a step machine scheduled every frame while a run is on screen.
// It answers the run's and the screens' questions (RunTutorial, TutorialQueries) while it lives.
class TeachFlowManager : public kite::KTNode, public RunTutorial {
public:
    static TeachFlowManager* getInstance();
    // Drops the singleton and its answers (tests start from a new player).
    static void purgeInstance();
    // Registers the readers of the saved rows 400, 402 and 403 (before the save is read).
    static void registerRowReader();

    ~TeachFlowManager() override;

    virtual int getPhase() { return phase; }
    virtual void setPhase(int value) override { phase = value; }
    virtual int getTeachStep() { return teachStep; }
    virtual int getNextStep() { return nextStep; }
    virtual void setNextStep(int value) { nextStep = value; }
    virtual int getTeachOver() override { return teachOver; }
    virtual void setTeachOver(int value) { teachOver = value; }
    virtual bool getIsRunning() override { return isRunning; }
    virtual void setIsRunning(bool value) { isRunning = value; }
    virtual bool getIsShapeListOn() override { return isShapeListOn; }
    virtual void setIsShapeListOn(bool value) { isShapeListOn = value; }
    virtual int getShapeGapMin() override { return shapeGapMin; }
    virtual void setShapeGapMin(int value) { shapeGapMin = value; }
    virtual int getShapeGapMax() override { return shapeGapMax; }
    virtual void setShapeGapMax(int value) { shapeGapMax = value; }
    virtual int getShapeListMode() { return shapeListMode; }
    virtual void setShapeListMode(int value) { shapeListMode = value; }
    virtual bool getIsClothesOn() override { return isClothesOn; }
    virtual void setIsClothesOn(bool value) { isClothesOn = value; }
    virtual bool getIsBottleOn() override { return isBottleOn; }
    virtual void setIsBottleOn(bool value) { isBottleOn = value; }
    virtual bool getIsLifeOn() override { return isLifeOn; }
    virtual void setIsLifeOn(bool value) { isLifeOn = value; }
    virtual bool getIsMagnetOn() override { return isMagnetOn; }
    virtual void setIsMagnetOn(bool value) { isMagnetOn = value; }
    virtual bool getIsShieldOn() override { return isShieldOn; }
    virtual void setIsShieldOn(bool value) { isShieldOn = value; }
    virtual bool getIsHurtOn() override { return isHurtOn; }
    virtual void setIsHurtOn(bool value) { isHurtOn = value; }
    virtual bool getIsMaskTouchOn() { return isMaskTouchOn; }
    virtual void setIsMaskTouchOn(bool value) { isMaskTouchOn = value; }
    virtual bool getIsCoinCountOn() { return isCoinCountOn; }
    virtual void setIsCoinCountOn(bool value) { isCoinCountOn = value; }
    virtual bool getIsSkyDuelOn() override { return isSkyDuelOn; }
    virtual void setIsSkyDuelOn(bool value) { isSkyDuelOn = value; }
    virtual bool getIsNpcGroupOn() override { return isNpcGroupOn; }
    virtual void setIsNpcGroupOn(bool value) { isNpcGroupOn = value; }
    virtual bool getIsSuperManOn() override { return isSuperManOn; }
    virtual void setIsSuperManOn(bool value) { isSuperManOn = value; }
    virtual bool getIsNpc10On() override { return isNpc10On; }
    virtual void setIsNpc10On(bool value) { isNpc10On = value; }
    virtual kite::KTNode* getMaskTarget() { return maskTarget; }
    virtual void setMaskTarget(kite::KTNode* value) { maskTarget = value; }
    virtual float getMarkDistance() { return m_markDistance; }
    virtual void setMarkDistance(float value) { m_markDistance = value; }
    virtual float getRunDistance() override { return runDistance; }
    virtual void setRunDistance(float value) override { runDistance = value; }
    virtual int getUseBeginItem() override { return useBeginItem; }
    virtual void setUseBeginItem(int value) { useBeginItem = value; }

    void startFlow() override;
    void stopFlow();
    void finishFlow();
    void updateStep(float dt);
    void saveStep();
    void nextPhase();
    void markDistance();
    int getDistanceSinceMark();
    bool waitTime(float dt, float duration);
    void setShapeList(const int* ids, int count, int gapMin, int gapMax);
    void clearShapeList();
    int getNextItemShapeId();
    bool runPracticeStretch(int kind, int length);
    // The knock lesson (step 2): its row of two passers-by, laid ahead of the view, and its watch,
    // once a frame from then on. The watch notes in knocked a character lying knocked down and
    // is true once the hero is far enough past the row to judge it: passed when a character was
    // knocked down and the hero not hit.
    static void placeKnockRow(TeachRunLink* run);
    static bool watchKnockRow(TeachRunLink* run, bool& knocked);
    TeachMaskLayer* getMask() { return mask; }

private:
    // The data layer's and the screens' questions, answered by the manager.
    class Queries : public TutorialQueries {
    public:
        explicit Queries(TeachFlowManager* flow) : m_flow(flow) {}
        int teachState() override { return m_flow->teachOver; }
        bool isTeachFlagSet() override { return m_flow->isCoinCountOn; }
        bool isPlacingItems() override { return m_flow->isShapeListOn; }
        int nextItemShapeId() override { return m_flow->getNextItemShapeId(); }
        bool isFlowEnded() override { return m_flow->teachOver != 0; }
        void stopFlow() override { m_flow->stopFlow(); }
        int teachStep() override { return m_flow->teachStep; }
        bool isMaskTouchOn() override { return m_flow->isMaskTouchOn; }
        void nextPhase() override { m_flow->nextPhase(); }

    private:
        TeachFlowManager* m_flow;
    };

    TeachFlowManager();

    // The cases of the step machine, one per step kind (TeachFlowSteps.cpp).
    void runStep(float dt);
    void runFirstLessons(float dt);
    void runKnockLesson(float dt);
    void runLessonsEnd(float dt);
    void runFreeStretch(float dt, int practiceLength, int next);
    void runFirstFreeStretch();
    void runNpc10Lesson();
    void runSpecialShapeLesson(float dt);
    void runProgressLesson(float dt);
    void runEverything();
    void runDuel();
    void lessonStart();
    void practiceStart();
    // Phases 0 and 1 of a practice step: its start and its stretch; false past them.
    bool runPracticeOpening(int kind, int length);
    void showDialogTip(int tip);
    // The obstacle or character of the lesson of steps 3, 5 and 7, laid ahead of the view.
    void layLesson();
    // The lesson is gone by the time its tip is due (the hero died and slid past it, or a
    // character knocked its obstacle down): it is laid again and the tip waits its distance anew.
    bool layLessonAgainIfGone();
    void setAllFeatures(bool on);
    bool lastShapeGone();
    void writeLessonsDone();

    int phase = 0;
    int teachStep = 0;
    int nextStep = 0;
    int teachOver = 0;
    bool isRunning = false;
    bool isShapeListOn = false;
    int shapeGapMin = 0;
    int shapeGapMax = 0;
    int shapeListMode = -1;
    bool isClothesOn = false;
    bool isBottleOn = false;
    bool isLifeOn = false;
    bool isMagnetOn = false;
    bool isShieldOn = false;
    bool isHurtOn = false;
    bool isMaskTouchOn = false;
    bool isCoinCountOn = false;
    bool isSkyDuelOn = false;
    bool isNpcGroupOn = false;
    bool isSuperManOn = false;
    bool isNpc10On = false;
    kite::KTNode* maskTarget = nullptr;
    float m_markDistance = 0;
    float runDistance = 0;
    int useBeginItem = 0;
    float waitTimer = 0;
    std::vector<int> randomShapeList;
    std::vector<int> orderedShapeList;
    int orderedIndex = 0;
    TeachMaskLayer* mask = nullptr;
    bool isFreshStart = true;
    // The knock lesson's row has had a character knocked down.
    bool m_rowKnocked = false;
    int practiceState = 0;
    // "isStart" already holds 99 (the setting is written once, not on every frame).
    bool m_lessonsMarked = false;
    Queries m_queries{this};
};
