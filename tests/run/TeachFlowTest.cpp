// The tutorial's step machine over a scripted run: the order of the steps, the saved rows, the
// tips moving it on one phase per tap, the mask lesson, and a saved step it does not know.
#include <memory>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kitetest/TestFinger.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/data/DataTypes.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/run/TeachFlowManager.h"
#include "Classes/run/TeachMaskLayer.h"
#include "Classes/run/TeachTipLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "kitetest/DirectorGLTest.h"
#include "run/RunTestSupport.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTSet.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/support/KTUserDefault.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

// A run the test moves by hand: distance and the hero's x grow while it is not paused, the
// placements leave a marker ahead, and the dialogs go to plain nodes of the scene.
class ScriptedRun : public TeachRunLink {
public:
    bool isStarted() override { return started; }
    float getViewRight() override { return viewRight; }
    float getLastShapeEndX() override { return lastShapeEnd; }
    void setNextShapeX(float x) override { nextShapeX = x; }
    bool findMarkerX(float& x) override {
        x = markerX;
        return hasMarker;
    }
    void dropMarker() override { hasMarker = false; }
    bool isLessonAhead() override { return hasMarker && markerX > heroX; }
    float getHeroX() override { return heroX; }
    bool getHeroHit() override { return hit; }
    void setHeroHit(bool value) override { hit = value; }
    bool isHeroGiant() override { return false; }
    bool isHeroDead() override { return false; }
    void clearHeroSlowDown() override {}
    bool isNpcKnockedDown() override { return knocked; }
    void placeShapeAhead(int shapeId, int itemType) override {
        shapes.push_back({shapeId, itemType});
        layMarker();
    }
    void placeNpcRow(int count, int npcType, float x, float spacingMin, float spacingMax,
                     float slowBy) override {
        (void)x;
        (void)spacingMin;
        (void)spacingMax;
        (void)slowBy;
        npcRows.push_back({count, npcType});
        layMarker();
    }
    void enterMilestone() override { ++milestones; }
    void pauseGame() override { paused = true; }
    void resumeGame() override { paused = false; }
    bool isSpecialPhase() override { return special; }
    void setDistanceCounting(bool on) override { counting = on; }
    KTNode* getInfoLayer() override { return info; }
    KTNode* getMapLayer() override { return map; }
    KTNode* getHudLayer() override { return hud; }
    KTNode* getProgressBarBackground() override { return bar; }

    // Where the map lays the tutorial's shapes and rows: beyond the view's right edge.
    void layMarker() {
        hasMarker = true;
        markerX = viewRight + 150;
    }

    bool started = true;
    bool knocked = true;
    bool paused = false;
    bool hit = false;
    bool special = false;
    bool counting = true;
    bool hasMarker = false;
    float markerX = 0;
    float heroX = 0;
    float viewRight = 1000;
    float lastShapeEnd = 0;
    float nextShapeX = 0;
    int milestones = 0;
    std::vector<std::pair<int, int>> shapes;
    std::vector<std::pair<int, int>> npcRows;
    KTNode* info = nullptr;
    KTNode* map = nullptr;
    KTNode* hud = nullptr;
    KTNode* bar = nullptr;
};

class TeachFlowTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        ASSERT_FALSE(runtest::bundleDir().empty());
        char pattern[] = "/tmp/skyrun-teach-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/home/skyrun");
        setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        KTFileUtils::purgeFileUtils();
        KTFileUtilsLinux::setResourceRoot(runtest::bundleDir());
        director->setAnimationInterval(1.0 / 60);
        GameTools::getInstance()->adaptToWindow(KTSize(800, 480));
        GameTools::getInstance()->seedRandom(3);
        resetSingletons();
        KTPoolManager::sharedPoolManager()->push();
        scene = hold(KTScene::create());
        for (KTNode** node : {&run.info, &run.map, &run.hud}) {
            *node = KTNode::create();
            scene->addChild(*node);
        }
        run.bar = KTNode::create();
        run.bar->setPosition(KTPoint(400, 30));
        run.hud->addChild(run.bar);
        director->runWithScene(scene);
        frame();
        TeachRunLink::set(&run);
        finger = std::make_unique<kitetest::TestFinger>();
    }

    void TearDown() override {
        finger.reset();
        TeachFlowManager::purgeInstance();
        TeachRunLink::set(nullptr);
        KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        KTAnimationCache::purgeSharedAnimationCache();
        KTSpriteFrameCache::purgeSharedSpriteFrameCache();
        KTTextureCache::purgeSharedTextureCache();
        KTUserDefault::purgeSharedUserDefault();
        resetSingletons();
        KTFileUtils::purgeFileUtils();
        KTFileUtilsLinux::setResourceRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void resetSingletons() {
        TeachFlowManager::purgeInstance();
        DataCenter::purgeInstance();
        SaveDatabase::purgeInstance();
        SaveDatabase::clearRowReaders();
    }

    // Writes rows into the save file before the game reads it.
    void saveRows(const std::vector<std::pair<int, std::string>>& rows) {
        SaveDatabase* db = SaveDatabase::getInstance();
        for (const auto& [id, value] : rows) {
            db->write(id, value);
        }
        SaveDatabase::purgeInstance();
    }

    // What the game does at launch: the manager's readers, then the save's one read.
    TeachFlowManager* launch() {
        TeachFlowManager::registerRowReader();
        DataStartup::readSaveData();
        return TeachFlowManager::getInstance();
    }

    std::string rowOnDisk(int id) const { return runtest::savedRowIn(root, id); }

    void tap(float x, float y) {
        finger->send(0, x, y);
        finger->send(2, x, y);
    }

    // The open tip dialog on the information layer, or null.
    TeachTipLayer* openTip() {
        KTArray* children = run.info->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            if (auto* tip = dynamic_cast<TeachTipLayer*>(children->objectAtIndex(i))) {
                return tip;
            }
        }
        return nullptr;
    }

    // One frame of the run: it moves on unless paused; the special phase of step 7 comes and
    // goes on its own.
    void runFrame(TeachFlowManager* flow) {
        if (!run.paused) {
            flow->setRunDistance(flow->getRunDistance() + 100);
            run.heroX += 100;
            run.viewRight += 100;
        }
        if (flow->getTeachStep() == kTeachStep7) {
            if (flow->getPhase() == 8) {
                run.special = true;
            } else if (flow->getPhase() == 12) {
                run.special = false;
            }
        }
        frame();
    }

    std::unique_ptr<kitetest::TestFinger> finger;
    KTScene* scene = nullptr;
    ScriptedRun run;
    std::string root;
};

TEST_F(TeachFlowTest, ANewPlayerVisitsEveryStepInOrderAndEndsTheTutorial) {
    TeachFlowManager* flow = launch();
    EXPECT_EQ(flow->getTeachOver(), 0);
    EXPECT_EQ(RunTutorial::get(), flow);
    EXPECT_FALSE(TutorialQueries::get()->isFlowEnded());
    flow->startFlow();
    EXPECT_FALSE(run.counting) << "the lessons do not count distance";

    std::vector<int> steps{flow->getTeachStep()};
    std::vector<std::string> savedSteps;
    int taps = 0;
    bool hitOnce = false;
    bool maskSeen = false;
    for (int i = 0; i < 20000 && flow->getTeachOver() == 0; ++i) {
        // The first obstacle is hit once: tip 4, and the lesson is laid again.
        if (!hitOnce && flow->getTeachStep() == kTeachStep0 && flow->getPhase() == 4) {
            run.hit = hitOnce = true;
        }
        runFrame(flow);
        if (flow->getTeachStep() != steps.back()) {
            steps.push_back(flow->getTeachStep());
            savedSteps.push_back(rowOnDisk(DB_TEACH_STEP));
        }
        if (TeachTipLayer* tip = openTip()) {
            const int before = flow->getPhase();
            tap(400, 240);
            ++taps;
            EXPECT_EQ(flow->getPhase(), before + 1) << "a tap moves one phase on";
            EXPECT_EQ(openTip(), nullptr);
            (void)tip;
        }
        if (TeachMaskLayer* mask = flow->getMask()) {
            maskSeen = true;
            EXPECT_EQ(mask->getParent(), run.hud);
            EXPECT_TRUE(flow->getIsMaskTouchOn());
            tap(10, 10); // with the mask switch on any touch counts
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 4, 10, 3, 11, 5, 13, 7, 12, 9}));
    EXPECT_EQ(savedSteps, (std::vector<std::string>{"1", "2", "4", "10", "3", "11", "5", "13", "7",
                                                    "12", "9"}));
    EXPECT_EQ(flow->getTeachOver(), 1);
    EXPECT_FALSE(flow->getIsRunning());
    EXPECT_TRUE(TutorialQueries::get()->isFlowEnded());
    EXPECT_EQ(rowOnDisk(DB_TEACH_STATE), "1");
    EXPECT_EQ(rowOnDisk(DB_TEACH_STEP), "9");
    EXPECT_EQ(rowOnDisk(DB_TEACH_VALUE), "1");
    EXPECT_EQ(KTUserDefault::sharedUserDefault()->getIntegerForKey("isStart", 0), 99);
    EXPECT_TRUE(run.counting);
    EXPECT_EQ(run.nextShapeX, run.viewRight + 150);
    EXPECT_EQ(run.milestones, 1);
    EXPECT_TRUE(maskSeen);
    EXPECT_FALSE(run.paused);
    // Tips 0 to 3, 6, 7, 9 and the one "try again" after the hit.
    EXPECT_EQ(taps, 8);
    // Shape 107 of low obstacles twice (the hit repeats it), 199, 11 and 12.
    EXPECT_EQ(run.shapes, (std::vector<std::pair<int, int>>{
                              {107, 7}, {107, 7}, {199, -1}, {11, -1}, {12, -1}}));
    EXPECT_EQ(run.npcRows, (std::vector<std::pair<int, int>>{{2, -1}, {1, 10}}));
    // The machine is no longer scheduled.
    const int phase = flow->getPhase();
    frame();
    EXPECT_EQ(flow->getPhase(), phase);
}

TEST_F(TeachFlowTest, SavedRowsComeBackAndTheStepResumesWithItsPracticeStretch) {
    saveRows({{DB_TEACH_STATE, "0"}, {DB_TEACH_STEP, "5"}, {DB_TEACH_VALUE, "1"}});
    TeachFlowManager* flow = launch();
    EXPECT_EQ(flow->getNextStep(), 5);
    EXPECT_EQ(flow->getTeachStep(), 0) << "switched on the first update";
    EXPECT_EQ(flow->getUseBeginItem(), 1);
    flow->startFlow();
    frame(); // a new schedule starts its clock
    frame();
    EXPECT_EQ(flow->getTeachStep(), 5);
    // A fresh start begins with the stretch (1, 450): 18000 units before shape 11.
    EXPECT_EQ(flow->getPhase(), 1);
    int frames = 0;
    while (run.shapes.empty() && frames < 1000) {
        runFrame(flow);
        ++frames;
    }
    ASSERT_EQ(run.shapes.size(), 1u);
    EXPECT_EQ(run.shapes[0].first, 11);
    EXPECT_GE(flow->getRunDistance(), 18000);
    EXPECT_LT(flow->getRunDistance(), 18000 + 100 * 25);
}

TEST_F(TeachFlowTest, AnUnknownSavedStepStartsAgainAtStepZero) {
    for (const char* saved : {"6", "8", "14", "15", "-2", "99"}) {
        SCOPED_TRACE(saved);
        resetSingletons();
        saveRows({{DB_TEACH_STATE, "0"}, {DB_TEACH_STEP, saved}});
        TeachFlowManager* flow = launch();
        flow->startFlow();
        frame(); // a new schedule starts its clock
        frame();
        EXPECT_EQ(flow->getTeachStep(), 0);
        EXPECT_EQ(rowOnDisk(DB_TEACH_STEP), "0");
        // The lesson goes on: a tip comes after 400 units.
        for (int i = 0; i < 10; ++i) {
            runFrame(flow);
        }
        EXPECT_NE(openTip(), nullptr);
        EXPECT_TRUE(run.paused);
        tap(400, 240);
        run.paused = false;
        TeachFlowManager::purgeInstance();
    }
}

// A lesson laid before its tip is laid again when the hero is past it by the time the tip is due:
// a hero that dies slides on past it while no distance is counted, and is revived behind it.
TEST_F(TeachFlowTest, ALessonTheHeroSlidPastIsLaidAgainBeforeItsTip) {
    struct Lesson {
        const char* step;
        int tip;
    };
    for (const Lesson lesson : {Lesson{"3", 3}, Lesson{"5", 6}, Lesson{"7", 7}}) {
        SCOPED_TRACE(lesson.step);
        resetSingletons();
        run.shapes.clear();
        run.npcRows.clear();
        run.hasMarker = false;
        saveRows({{DB_TEACH_STATE, "0"}, {DB_TEACH_STEP, lesson.step}});
        TeachFlowManager* flow = launch();
        flow->startFlow();
        frame(); // a new schedule starts its clock
        int frames = 0;
        while (!run.hasMarker && frames++ < 1000) {
            runFrame(flow);
        }
        ASSERT_TRUE(run.hasMarker);
        const size_t laid = run.shapes.size() + run.npcRows.size();
        // The dying hero slides 2000 on; the camera follows.
        run.heroX += 2000;
        run.viewRight += 2000;
        frames = 0;
        while (!openTip() && frames++ < 100) {
            runFrame(flow);
        }
        ASSERT_NE(openTip(), nullptr);
        EXPECT_EQ(openTip()->getTipType(), lesson.tip);
        EXPECT_EQ(run.shapes.size() + run.npcRows.size(), laid + 1) << "laid once more";
        EXPECT_TRUE(run.hasMarker && run.markerX > run.heroX) << "the tip shows with it ahead";
        tap(400, 240);
        run.paused = false;
        TeachFlowManager::purgeInstance();
    }
}

// The knock lesson judges what happened during the try: a character knocked down counts though
// the map has dropped it behind the view by the time the hero is past the row; one knocked down
// in an earlier try does not.
TEST_F(TeachFlowTest, TheKnockLessonCountsACharacterKnockedDownDuringTheTry) {
    saveRows({{DB_TEACH_STATE, "0"}, {DB_TEACH_STEP, "2"}});
    TeachFlowManager* flow = launch();
    flow->startFlow();
    frame(); // a new schedule starts its clock
    run.knocked = false;
    struct Try {
        bool knocked;
        bool hit;
        bool passes;
    };
    for (const Try& t :
         {Try{true, true, false}, Try{false, false, false}, Try{true, false, true}}) {
        SCOPED_TRACE(std::to_string(t.knocked) + " " + std::to_string(t.hit));
        // The tip before the row (the lesson's own, or "try again"), then the row.
        const size_t rows = run.npcRows.size();
        for (int i = 0; i < 100 && run.npcRows.size() == rows; ++i) {
            runFrame(flow);
            if (openTip()) {
                tap(400, 240);
            }
        }
        ASSERT_EQ(run.npcRows.size(), rows + 1);
        // A character lies knocked down for a moment only, then the map drops it.
        run.knocked = t.knocked;
        runFrame(flow);
        run.knocked = false;
        run.hit = t.hit;
        for (int i = 0; i < 20 && flow->getNextStep() == kTeachStep2 && !openTip(); ++i) {
            runFrame(flow);
        }
        EXPECT_EQ(flow->getNextStep() == kTeachStep4, t.passes);
        EXPECT_EQ(openTip() != nullptr, !t.passes);
    }
}

TEST_F(TeachFlowTest, ShapeListsAndWaiting) {
    TeachFlowManager* flow = launch();
    EXPECT_EQ(flow->getNextItemShapeId(), -1) << "list off";
    EXPECT_FALSE(TutorialQueries::get()->isPlacingItems());
    const int list2[] = {100, 101, 102, 103, 104, 105, 106};
    flow->setShapeList(list2, 7, 200, 500);
    EXPECT_TRUE(TutorialQueries::get()->isPlacingItems());
    EXPECT_EQ(flow->getShapeGapMin(), 200);
    EXPECT_EQ(flow->getShapeGapMax(), 500);
    for (int i = 0; i < 50; ++i) {
        const int id = TutorialQueries::get()->nextItemShapeId();
        EXPECT_GE(id, 100);
        EXPECT_LE(id, 106);
    }
    flow->clearShapeList();
    EXPECT_EQ(flow->getShapeListMode(), -1);
    EXPECT_EQ(flow->getNextItemShapeId(), -1);

    // 0.1 s at 60 frames a second: true on the sixth or seventh frame, then counting anew.
    int first = 0;
    for (int i = 1; i <= 10 && first == 0; ++i) {
        if (flow->waitTime(1.0f / 60, 0.1f)) {
            first = i;
        }
    }
    EXPECT_TRUE(first == 6 || first == 7) << first;
    EXPECT_FALSE(flow->waitTime(1.0f / 60, 0.1f));

    // A practice stretch of an unknown kind never ends; kind 2 opens every feature.
    EXPECT_FALSE(flow->runPracticeStretch(3, 1));
    EXPECT_FALSE(flow->runPracticeStretch(2, 10));
    EXPECT_TRUE(flow->getIsSuperManOn() && flow->getIsShieldOn() && flow->getIsNpc10On());
    flow->setRunDistance(flow->getRunDistance() + 399);
    EXPECT_FALSE(flow->runPracticeStretch(2, 10));
    flow->setRunDistance(flow->getRunDistance() + 1);
    EXPECT_TRUE(flow->runPracticeStretch(2, 10));
}

} // namespace
