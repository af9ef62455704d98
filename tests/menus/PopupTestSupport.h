#pragma once

// The menus' screens on a real director over the offscreen GL context, with the generated bundle
// as resources, a fresh save in a temporary folder, the simulated store stepped once a frame and
// a fixed clock.

#include <memory>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/data/EconomyHooks.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/ShopManager.h"
#include "Classes/data/Store.h"
#include "Classes/menus/PopupScreens.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"
#include "kitetest/LogCapture.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kitetest/TestFinger.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/support/KTUserDefault.h"

namespace menustest {

// The data layer's fresh install, usable beside the GL fixture.
struct DataEnv : datatest::DataFixture {
    void TestBody() override {}
    using DataFixture::hooks;
    using DataFixture::resetSingletons;
    using DataFixture::root;
    using DataFixture::rowsOnDisk;
    using DataFixture::SetUp;
    using DataFixture::startUp;
    using DataFixture::TearDown;
};

// A run on screen that counts its relives.
struct RunStandIn : ReliveControl {
    bool isRunOnScreen() override { return true; }
    void reliveHero(int sub) override { relives.push_back(sub); }
    std::vector<int> relives;
};

inline void drain(MessageQueue* queue) {
    while (queue->size() > 0)
        delete queue->pop();
}

class MenusTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        data.SetUp();
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        ASSERT_NE(bundle, nullptr) << "SKYRUN_BUNDLE_DIR must be set";
        datatest::useResourceFolder(std::string(bundle) + "/");
        // Rewards go to the real wallet.
        RewardGrant::set(nullptr);
        resetEconomy();
        kite::KTPoolManager::sharedPoolManager()->push();
        scene = hold(kite::KTScene::create());
        director->runWithScene(scene);
        frame();
        data.startUp();
        PopupScreens::install();
        ReliveControl::set(&runStandIn);
        drain(MessageQueue::topLayerQueue());
        drain(MessageQueue::readyLayerQueue());
        drain(MessageQueue::packageLotteryLayerQueue());
        kitetest::captureLog();
        finger = std::make_unique<kitetest::TestFinger>();
    }
    void TearDown() override {
        kitetest::capturedLog();
        finger.reset();
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        ReliveControl::set(nullptr);
        resetEconomy();
        drain(MessageQueue::topLayerQueue());
        drain(MessageQueue::readyLayerQueue());
        drain(MessageQueue::packageLotteryLayerQueue());
        kite::KTUserDefault::purgeSharedUserDefault();
        data.TearDown();
    }
    static void resetEconomy() {
        ShopManager::purgeInstance();
        PlatformFacade::purgeInstance();
        SimulatedStore::purgeInstance();
        PurchaseLedger::clear();
    }

    // One frame of the director and the store.
    void step(float dt = 1.0f / 60) {
        frame(dt);
        SimulatedStore::getInstance()->tick();
    }
    // Frames covering the given seconds.
    void run(float seconds) {
        int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i)
            step();
    }

    // A touch phase at design coordinates (the test window is the design size).
    void send(int phase, float x, float y) { finger->send(phase, x, y); }
    void tap(const kite::KTPoint& world) {
        send(0, world.x, world.y);
        send(2, world.x, world.y);
    }
    // The world position of a node's centre.
    static kite::KTPoint centreOf(kite::KTNode* node) {
        kite::KTSize size = node->getContentSize();
        return node->convertToWorldSpace(kite::KTPoint(size.width / 2, size.height / 2));
    }

    // The log lines of resources that fell back to the error files since the set-up.
    static std::string missingResources() {
        std::string lines;
        const std::string& log = kitetest::logBuffer();
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos)
                end = log.size();
            std::string line = log.substr(start, end - start);
            if (line.find("is not found!") != std::string::npos)
                lines += line + "\n";
            start = end + 1;
        }
        return lines;
    }
    DataCenter* dc() { return DataCenter::getInstance(); }
    UserDomain& user() { return dc()->getUserDomain(); }
    SimulatedStore* store() { return SimulatedStore::getInstance(); }

    DataEnv data;
    RunStandIn runStandIn;
    kite::KTScene* scene = nullptr;
    std::unique_ptr<kitetest::TestFinger> finger;
};

} // namespace menustest
