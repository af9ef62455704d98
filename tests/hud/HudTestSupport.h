#pragma once

// A run scene's in-run screens over the offscreen GL context and the generated bundle, with the
// run, the tutorial and the menus stood in for: the hero and the map are a recording fake, the
// popups and the ready screen are plain nodes the test can find.

#include <memory>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/ScreenHooks.h"
#include "Classes/data/TaskManager.h"
#include "Classes/hud/HudInstall.h"
#include "Classes/hud/HudRunView.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"

#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kitetest/TestFinger.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/support/KTUserDefault.h"
#include "kite/textures/KTTextureCache.h"

namespace hudtest {

// The data layer's fixture helpers: a fresh set of singletons, the rows on disk.
struct DataAccess : datatest::DataFixture {
    void TestBody() override {}
    using DataFixture::readRows;
    using DataFixture::resetSingletons;
};

// The hero and the map as the display sees them; records what the display asks of them.
class FakeRun : public HudRunView {
public:
    bool hasHero() override { return hero; }
    int heroHp() override { return hp; }
    int heroMaxHp() override { return maxHp; }
    int heroRunCoins() override { return coins; }
    void setHeroRunCoins(int value) override { coins = value; }
    int heroClothType() override { return cloth; }
    void heroStartInvincible(float seconds) override { invincible = seconds; }
    void heroFallBack(float divisor) override { fallBacks.push_back(divisor); }
    void heroThrowItem() override { ++thrown; }
    bool hasMap() override { return true; }
    bool isSkyDuel() override { return skyDuel; }
    bool isBossPhase() override { return bossPhase; }
    void setSkyState(int state) override { skyState = state; }
    void setRuhuaPhase(bool on, int counter) override {
        ruhua = on;
        ruhuaCounter = counter;
    }
    void stopShake() override { ++shakesStopped; }
    void stopMap() override { ++mapStops; }

    bool hero = true;
    int hp = 3;
    int maxHp = 3;
    int coins = 0;
    int cloth = 0;
    float invincible = 0;
    std::vector<float> fallBacks;
    int thrown = 0;
    bool skyDuel = false;
    bool bossPhase = false;
    int skyState = 0;
    bool ruhua = false;
    int ruhuaCounter = -1;
    int shakesStopped = 0;
    int mapStops = 0;
};

// The popups and the ready screen: plain nodes tagged with the popup's kind.
class FakeMenus : public MenuScreens {
public:
    static constexpr int kPopupTagBase = 7000;
    kite::KTScene* createReadyScene() override {
        ++readyScenes;
        kite::KTScene* scene = kite::KTScene::create();
        if (registerReadyLayer) {
            // The ready screen registers itself when it is built.
            DataCenter::getInstance()->setReadyLayer(reinterpret_cast<ReadyLayer*>(scene));
        }
        lastReadyScene = scene;
        return scene;
    }
    kite::KTNode* createTipLayer(int kind, bool, int, const std::string&) override {
        popups.push_back(kind);
        kite::KTNode* node = kite::KTNode::create();
        node->setTag(kPopupTagBase + kind);
        return node;
    }

    std::vector<int> popups;
    int readyScenes = 0;
    bool registerReadyLayer = true;
    kite::KTScene* lastReadyScene = nullptr;
};

// The tutorial as the screens ask it.
class FakeTutorial : public datatest::RecordingHooks {
public:
    bool isFlowEnded() override { return flowEnded; }
    void stopFlow() override { ++flowStops; }
    int teachStep() override { return step; }
    bool isMaskTouchOn() override { return maskTouchOn; }
    void nextPhase() override { ++phases; }

    bool flowEnded = true;
    int flowStops = 0;
    int step = -1;
    bool maskTouchOn = false;
    int phases = 0;
};

inline std::string bundleDir() {
    const char* dir = std::getenv("SKYRUN_BUNDLE_DIR");
    return dir ? dir : "";
}

// A fresh install over the generated bundle, a running empty scene and touch helpers.
class HudTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        ASSERT_FALSE(bundleDir().empty());
        char pattern[] = "/tmp/skyrun-hud-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/home/skyrun");
        setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot(bundleDir() + "/");
        kite::KTConfiguration::sharedConfiguration()->gatherGPUInfo();
        resetSingletons();
        tutorial.install();
        installHud();
        HudRunView::set(&run);
        MenuScreens::set(&menus);
        DataStartup::createManagers();
        GameTools::getInstance()->adaptToWindow(kite::KTSize(800, 480));
        RunSceneHooks& hooks = RunSceneHooks::get();
        s_heroCoins = &run.coins;
        hooks.heroRunCoins = [] { return s_heroCoins; };
        hooks.finishedTaskReward = [] {
            return TaskManager::getInstance()->getFinishedTaskReward();
        };
        hooks.saveTaskAndAchieveProgress = [] {
            DataCenter::getInstance()->saveTaskAndAchieveProgress();
        };
        drain(MessageQueue::topLayerQueue());
        drain(MessageQueue::mapLayerQueue());
        drain(MessageQueue::readyLayerQueue());
        kite::KTPoolManager::sharedPoolManager()->push();
        scene = hold(kite::KTScene::create());
        director->runWithScene(scene);
        frame();
        finger = std::make_unique<kitetest::TestFinger>();
    }
    void TearDown() override {
        if (finger) {
            finger.reset();
            kite::KTPoolManager::sharedPoolManager()->pop();
        }
        DirectorGLTest::TearDown();
        drain(MessageQueue::topLayerQueue());
        drain(MessageQueue::mapLayerQueue());
        drain(MessageQueue::readyLayerQueue());
        RunSceneHooks::get() = RunSceneHooks();
        HudRunView::set(nullptr);
        MenuScreens::set(nullptr);
        datatest::RecordingHooks::uninstall();
        kite::extension::KTArmatureDataManager::purge();
        kite::KTAnimationCache::purgeSharedAnimationCache();
        kite::KTSpriteFrameCache::purgeSharedSpriteFrameCache();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTUserDefault::purgeSharedUserDefault();
        resetSingletons();
        AudioManager::purgeInstance();
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void resetSingletons() { DataAccess::resetSingletons(); }
    static void drain(MessageQueue* queue) {
        while (Message* m = queue->pop())
            delete m;
    }
    static void post(int type, int int4 = 0, float float2 = 0) {
        Message* m = Message::create();
        m->setType(type);
        m->setIntParam4(int4);
        m->setFloatParam2(float2);
        MessageQueue::topLayerQueue()->push(m);
    }
    // The types waiting in a queue, oldest first (the queue is emptied).
    static std::vector<int> takeTypes(MessageQueue* queue) {
        std::vector<int> types;
        while (Message* m = queue->pop()) {
            types.push_back(m->getType());
            delete m;
        }
        return types;
    }
    // Runs the director for a span of seconds in steps of 1/60 s.
    void run_for(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // Touch phases at GL coordinates of the 800 x 480 view.
    void send(int phase, float x, float y) { finger->send(phase, x, y); }
    void tap(float x, float y) {
        send(0, x, y);
        send(2, x, y);
    }

    std::string savePath() const { return root + "/home/skyrun/saveDB.sqlite3"; }
    // One saved row's text on disk, "" when absent.
    std::string rowOnDisk(int id) const {
        auto rows = DataAccess::readRows(savePath());
        auto it = rows.find(id);
        return it != rows.end() && it->second ? *it->second : "";
    }

    inline static int* s_heroCoins = nullptr;
    std::string root;
    FakeRun run;
    FakeMenus menus;
    FakeTutorial tutorial;
    kite::KTScene* scene = nullptr;
    std::unique_ptr<kitetest::TestFinger> finger;
};

} // namespace hudtest
