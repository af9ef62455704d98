// The pause, result and task-list dialog: the settlement of a finished run, the task rows, the
// buttons back to the ready screen and the music and sound switches.
#include "hud/HudTestSupport.h"

#include <fstream>
#include <sstream>

#include "Classes/data/SaveDatabase.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"

using namespace kite;

namespace {

// Fixture for the pause, result and task-list dialogs. It adds helpers to open a dialog, reach the
// first current task, read the platform log and gather nodes by type.
class ResultDialogTest : public hudtest::HudTest {
protected:
    // Adds the dialog at z-order 10 and advances one frame so its setup runs. For a type that
    // create refuses, it returns null and adds nothing.
    GameResultLayer* open(int type) {
        GameResultLayer* dialog = GameResultLayer::create(type);
        if (dialog) {
            scene->addChild(dialog, 10);
            frame();
        }
        return dialog;
    }
    // The first current task, made finished (or not) with a reward, progress and target.
    TaskDomain& currentTask() {
        TaskManager* tasks = TaskManager::getInstance();
        // Makes sure a current task exists before taking the first one.
        tasks->ensureCurrentTask();
        EXPECT_FALSE(tasks->getCurrentTasks().empty());
        return *tasks->getCurrentTasks().front();
    }
    // Reads the whole platform log under the test root. If the file is absent, the result is an
    // empty string.
    std::string platformLog() const {
        std::ifstream in(root + "/home/skyrun/platform.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every node under a root whose type is T.
    template <typename T>
    static void collect(KTNode* node, std::vector<T*>& out) {
        if (auto* t = dynamic_cast<T*>(node))
            out.push_back(t);
        KTObject* o = nullptr;
        KTARRAY_FOREACH(node->getChildren(), o) {
            collect(static_cast<KTNode*>(o), out);
        }
    }
};

// The task is forced finished with a reward of 300, and the run has 120 coins. Settlement should
// credit 120 + 300 = 420, both in memory and in the gold row on disk.
TEST_F(ResultDialogTest, RunResultSettlesCoinsAndTaskRewardAndCountsThemUp) {
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    int before = user.getGoldCount();
    TaskDomain& task = currentTask();
    task.finished = true;
    task.progress = task.target;
    task.reward = 300;
    run.coins = 120;
    DataCenter::getInstance()->getCurRankDomain()->setDistance(39);

    // The relive offer was refused: the display stops the map and opens the result.
    TopLayer* top = TopLayer::create();
    scene->addChild(top);
    frame();
    // Refusing the relive stops the map once and adds a run-result dialog under the top layer.
    post(TopLayerMsg_ReliveRefused);
    frame();
    EXPECT_EQ(run.mapStops, 1);
    GameResultLayer* result = nullptr;
    KTObject* o = nullptr;
    KTARRAY_FOREACH(top->getChildren(), o) {
        if (auto* r = dynamic_cast<GameResultLayer*>(o))
            result = r;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getResultType(), GameResult_RunResult);

    EXPECT_EQ(run.coins, 420);
    EXPECT_EQ(user.getGoldCount(), before + 420);
    EXPECT_EQ(rowOnDisk(DB_GOLD_COUNT), std::to_string(before + 420));
    // After 2.2 s the coin count-up on the dialog has reached the settled 420.
    run_for(2.2f);
    EXPECT_EQ(result->getCoinLabel()->getString(), std::string("420"));
    // 39 map units are 0 metres.
    std::vector<KTLabelAtlas*> labels;
    collect(result, labels);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1]->getString(), std::string("0"));
    EXPECT_EQ(result->getLeftPig()->getScale(), 1.0f);
}

TEST_F(ResultDialogTest, AbandoningFromPauseCreditsNothingAndStopsAnUnfinishedTutorial) {
    // Leaving from pause credits no gold and builds the ready scene once. The tutorial flow is
    // stopped only while it has not ended.
    for (bool flowEnded : {false, true}) {
        SCOPED_TRACE(flowEnded);
        tutorial.flowEnded = flowEnded;
        tutorial.flowStops = 0;
        UserDomain& user = DataCenter::getInstance()->getUserDomain();
        int before = user.getGoldCount();
        run.coins = 120;
        GameResultLayer* pause = open(GameResult_Pause);
        ASSERT_NE(pause, nullptr);
        int readyScenes = menus.readyScenes;
        pause->onBackToReady(pause->getReadyItem());
        EXPECT_EQ(user.getGoldCount(), before);
        EXPECT_EQ(menus.readyScenes, readyScenes + 1);
        EXPECT_EQ(tutorial.flowStops, flowEnded ? 0 : 1);
        frame();
        // One frame later the ready scene is running. The fixture adopts it so the next case's
        // dialog is added there.
        EXPECT_EQ(director->getRunningScene(), menus.lastReadyScene);
        scene = menus.lastReadyScene;
    }
}

TEST_F(ResultDialogTest, AgainLeadsToTheBoostViewAndUpgradeToThePlainView) {
    struct Case {
        bool again;
        bool readyRegisters;
        std::vector<int> expected;
    };
    // Only "again" with a ready layer that registers itself posts SwapViews. "Upgrade", or "again"
    // with no registered ready layer, posts nothing.
    for (const Case& c : {Case{true, true, {ReadyLayerMsg_SwapViews}}, Case{false, true, {}},
                          Case{true, false, {}}}) {
        menus.registerReadyLayer = c.readyRegisters;
        // Clears the ready layer left by the previous case so registration is decided afresh.
        DataCenter::getInstance()->setReadyLayer(nullptr);
        GameResultLayer* result = open(GameResult_RunResult);
        ASSERT_NE(result, nullptr);
        if (c.again)
            result->onAgain(nullptr);
        else
            result->onUpgrade(nullptr);
        EXPECT_EQ(takeTypes(MessageQueue::readyLayerQueue()), c.expected);
        frame();
        scene = menus.lastReadyScene;
    }
}

TEST_F(ResultDialogTest, MusicAndSoundSwitchesSaveAndMarkTheirButtons) {
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    settings.setIsMusicOn(false);
    AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_CITY); // recorded, not played
    GameResultLayer* pause = open(GameResult_Pause);
    ASSERT_NE(pause, nullptr);
    // Music was off: its mark shows from the start; sound was on: none.
    EXPECT_NE(pause->getMusicItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);
    EXPECT_EQ(pause->getSoundItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);

    // The first press turns music on, writes "1" and removes the forbid mark, keeping the recorded
    // city track as the current one. The second press reverses all three.
    pause->onMusic(pause->getMusicItem());
    EXPECT_TRUE(settings.getIsMusicOn());
    EXPECT_EQ(rowOnDisk(DB_MUSIC_ON), "1");
    EXPECT_EQ(pause->getMusicItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);
    EXPECT_EQ(settings.getCurBgMusicId(), BG_GAMING_CITY);
    pause->onMusic(pause->getMusicItem());
    EXPECT_EQ(rowOnDisk(DB_MUSIC_ON), "0");
    EXPECT_NE(pause->getMusicItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);

    // Sound starts on: the first press turns it off and marks the button, and the second restores
    // both.
    pause->onSound(pause->getSoundItem());
    EXPECT_FALSE(settings.getIsSoundOn());
    EXPECT_EQ(rowOnDisk(DB_SOUND_ON), "0");
    EXPECT_NE(pause->getSoundItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);
    pause->onSound(pause->getSoundItem());
    EXPECT_EQ(rowOnDisk(DB_SOUND_ON), "1");
    EXPECT_EQ(pause->getSoundItem()->getChildByTag(GameResultLayer::kForbidTag), nullptr);
}

TEST_F(ResultDialogTest, TaskRowsShowTruncatedPercentagesAndSurviveAZeroTarget) {
    TaskDomain& task = currentTask();
    struct Case {
        int progress, target;
        bool finished;
        float percent;
        const char* text;
    };
    // Percent is progress / target, and the text truncates it, so 1 / 3 gives 33.33 and "33%". A
    // zero target shows 0 % unless the task is finished, which shows 100 %.
    for (Case c : {Case{7, 20, false, 35, "35%"}, Case{1, 3, false, 100.0f / 3, "33%"},
                   Case{0, 0, false, 0, "0%"}, Case{0, 0, true, 100, "100%"}}) {
        SCOPED_TRACE(c.text);
        task.progress = c.progress;
        task.target = c.target;
        task.finished = c.finished;
        GameResultLayer* list = open(GameResult_TaskList);
        ASSERT_NE(list, nullptr);
        hold(list);
        std::vector<KTProgressTimer*> bars;
        collect(list, bars);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_NEAR(bars[0]->getPercentage(), c.percent, 0.01f);
        std::vector<KTLabelTTF*> texts;
        collect(list, texts);
        bool found = false;
        for (KTLabelTTF* t : texts)
            found = found || t->getString() == std::string(c.text);
        EXPECT_TRUE(found);
        list->onClose(nullptr);
        EXPECT_EQ(list->getParent(), nullptr);
    }
}

// The first run starts from the story without a task drawn: the pause dialog draws one rather
// than show an empty current-task box.
TEST_F(ResultDialogTest, PauseWithoutACurrentTaskDrawsOne) {
    // With no current task, opening pause draws one. It shows that task's description and writes
    // task progress to disk.
    TaskManager::getInstance()->clearCurrentTasks();
    GameResultLayer* pause = open(GameResult_Pause);
    ASSERT_NE(pause, nullptr);
    hold(pause);
    ASSERT_EQ(TaskManager::getInstance()->getCurrentTasks().size(), 1u);
    const std::string description = TaskManager::getInstance()->getCurrentTasks()[0]->description;
    std::vector<KTLabelTTF*> texts;
    collect(pause, texts);
    bool shown = false;
    for (KTLabelTTF* t : texts)
        shown = shown || t->getString() == description;
    EXPECT_TRUE(shown) << description;
    EXPECT_FALSE(rowOnDisk(DB_TASK_PROGRESS).empty());
}

TEST_F(ResultDialogTest, InterstitialsOnlyAfterThreeRunsAndUnknownTypesRefused) {
    // Only the known types are accepted, so 3 and -1 give null.
    EXPECT_EQ(GameResultLayer::create(3), nullptr);
    EXPECT_EQ(GameResultLayer::create(-1), nullptr);
    // At a play count of 3 neither dialog logs an interstitial. At 4 the pause and the game-over
    // interstitials are both logged.
    DataCenter::getInstance()->setPlayCount(3);
    open(GameResult_Pause);
    open(GameResult_RunResult);
    EXPECT_EQ(platformLog().find("interstitial"), std::string::npos);
    DataCenter::getInstance()->setPlayCount(4);
    open(GameResult_Pause);
    open(GameResult_RunResult);
    std::string log = platformLog();
    EXPECT_NE(log.find("Pause"), std::string::npos);
    EXPECT_NE(log.find("Game Over"), std::string::npos);
}

} // namespace
