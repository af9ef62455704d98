#pragma once

// The game's screens on a real director over the offscreen context, with the generated bundle as
// resources, a fresh save in a temporary folder, a fixed clock and recorded platform calls.
// Touches go in through the GL view as the mouse's would, at a node's own place on screen.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/Store.h"
#include "Classes/menus/DailyLogLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"
#include "kitetest/LogCapture.h"

#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/nodes/KTScene.h"
#include "kite/support/KTUserDefault.h"

namespace menutest {

// The data layer's fresh install, usable beside the GL fixture.
struct DataEnv : datatest::DataFixture {
    void TestBody() override {}
    using DataFixture::dataHome;
    using DataFixture::execOnDisk;
    using DataFixture::hooks;
    using DataFixture::makeSaveReadOnly;
    using DataFixture::resetSingletons;
    using DataFixture::rowsOnDisk;
    using DataFixture::SetUp;
    using DataFixture::startUp;
    using DataFixture::TearDown;
};

inline void drainQueue(MessageQueue* queue) {
    while (Message* message = queue->pop())
        delete message;
}

class ScreenTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        data.SetUp();
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        ASSERT_NE(bundle, nullptr);
        datatest::useResourceFolder(std::string(bundle) + "/");
        GameTools::getInstance()->adaptToWindow(kite::KTSize(800, 480));
        GameTools::getInstance()->seedRandom(7);
        drainQueue(MessageQueue::readyLayerQueue());
        kite::KTPoolManager::sharedPoolManager()->push();
        kitetest::captureLog();
    }
    void TearDown() override {
        log += kitetest::capturedLog();
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        drainQueue(MessageQueue::readyLayerQueue());
        kite::KTUserDefault::purgeSharedUserDefault();
        // The purchase bridge goes with the store it watches: a purchase a test left behind
        // answers no later test.
        PlatformFacade::purgeInstance();
        SimulatedStore::purgeInstance();
        PurchaseLedger::clear();
        data.TearDown();
    }

    // n frames of 1/60 s; the simulated store answers on its own frame step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            SimulatedStore::getInstance()->tick();
            frame();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A press and release at the middle of a node, through the view as a mouse click.
    void tap(kite::KTNode* node) {
        ASSERT_NE(node, nullptr);
        const kite::KTSize size = node->getContentSize();
        const kite::KTPoint at =
            node->convertToWorldSpace(kite::KTPoint(size.width / 2, size.height / 2));
        tapAt(at.x, at.y);
    }
    // A press and release at a point in GL coordinates (origin bottom left).
    void tapAt(float x, float y) {
        int id = 0;
        float xs = x;
        float ys = static_cast<float>(kitetest::kGLTestHeight) - y;
        auto* view = director->getOpenGLView();
        view->handleTouchesBegin(1, &id, &xs, &ys);
        frames(1);
        view->handleTouchesEnd(1, &id, &xs, &ys);
        frames(1);
    }
    // The save file and its folder lose their write bits before the launch (see DataFixture).
    void makeSaveReadOnly() {
        data.execOnDisk("select 1");
        data.makeSaveReadOnly();
    }
    void pressBack() { director->getKeypadDispatcher()->dispatchKeypadMSG(kite::kTypeBackClicked); }

    // The first child of the running scene of a type (the screens are a scene's only layer).
    template <typename T>
    T* running() {
        kite::KTScene* scene = director->getRunningScene();
        if (!scene || !scene->getChildren())
            return nullptr;
        for (unsigned i = 0; i < scene->getChildren()->count(); ++i)
            if (auto* layer = dynamic_cast<T*>(scene->getChildren()->objectAtIndex(i)))
                return layer;
        return nullptr;
    }

    // Frames until the running scene holds a layer of the type, at most limit frames.
    template <typename T>
    T* waitFor(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (T* layer = running<T>())
                return layer;
            frames(1);
        }
        return running<T>();
    }

    // The first node of a type anywhere under the running scene.
    template <typename T>
    T* findOnStage(kite::KTNode* node = nullptr) {
        if (!node)
            node = director->getRunningScene();
        if (auto* found = dynamic_cast<T*>(node))
            return found;
        for (unsigned i = 0; node && i < node->getChildrenCount(); ++i)
            if (T* found = findOnStage<T>(
                    static_cast<kite::KTNode*>(node->getChildren()->objectAtIndex(i))))
                return found;
        return nullptr;
    }

    // The game's first scene, run until the main menu stands.
    MainMenuLayer* openingToMainMenu() {
        kite::KTScene* scene = OpenGameLayer::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        director->runWithScene(scene);
        return waitFor<MainMenuLayer>();
    }

    // The log so far, kept for the checks on missing resources.
    const std::string& logSoFar() {
        log += kitetest::capturedLog();
        kitetest::captureLog();
        return log;
    }
    // Lines that tell of a missing file or frame.
    int missingResourceLines() {
        const std::string& text = logSoFar();
        int count = 0;
        for (const char* needle :
             {"not found", "is missing", "cannot open", "cannot read", "error.png", "no such"}) {
            for (size_t at = text.find(needle); at != std::string::npos;
                 at = text.find(needle, at + 1))
                ++count;
        }
        return count;
    }

    // The save read and the managers made, the hero's armature registered, as the opening
    // scene leaves them.
    void startData() {
        data.startUp();
        kite::extension::KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            "Armature/MajorRole/MajorBoy.ExportJson");
    }
    // A ready screen running as the director's scene.
    ReadyLayer* openReady() {
        kite::KTScene* scene = ReadyLayer::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        auto* ready = hold(static_cast<ReadyLayer*>(scene->getChildren()->objectAtIndex(0)));
        director->runWithScene(scene);
        // A timer fires from its second frame on: the message step is live after two.
        frames(2);
        return ready;
    }
    // Collects the day's reward when the daily log dialog is open on the node; false when not.
    bool closeDailyLog(kite::KTNode* parent) {
        for (unsigned i = 0; i < parent->getChildrenCount(); ++i) {
            if (auto* daily =
                    dynamic_cast<DailyLogLayer*>(parent->getChildren()->objectAtIndex(i))) {
                seconds(0.2f);
                tap(daily->getAcquireItem());
                seconds(0.5f);
                return true;
            }
        }
        return false;
    }
    UserDomain& user() { return DataCenter::getInstance()->getUserDomain(); }

    DataEnv data;
    std::string log;
};

} // namespace menutest
