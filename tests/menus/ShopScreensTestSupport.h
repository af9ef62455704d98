#pragma once

// The shop screens on a real director over the offscreen GL context, the generated bundle (or a
// copy of it with a few files replaced) and a real SQLite save in a temporary folder. The popups
// and the ready screen's hero are stand-ins that record what they are asked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/DataCenter.h"
#include "Classes/data/EconomyHooks.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/ShopManager.h"
#include "Classes/data/Store.h"
#include "Classes/menus/ReadyHero.h"
#include "Classes/menus/UpdateLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "PopupTestSupport.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTScene.h"
#include "kite/support/KTUserDefault.h"

namespace shoptest {

using menustest::DataEnv;

// What the popups and the ready screen's hero are asked.
class Stand : public ShopScreens, public ReadyHero, public WalletListener {
public:
    bool showTextTip(const std::string& key) override {
        tips.push_back(key);
        return true;
    }
    bool showAwardList(int kind) override {
        tips.push_back("award" + std::to_string(kind));
        return true;
    }
    void showPurchaseWait(kite::KTNode* parent) override { waitBoxes.push_back(parent); }
    // As the game's popups do: the open upgrade panel puts bought clothes on.
    void equipClothes(int goodsId) override {
        if (UpdateLayer* panel = DataCenter::getInstance()->getUpdateLayer())
            panel->equipClothes(goodsId);
    }
    bool dress(ClothType type) override {
        dressed.push_back(type);
        return true;
    }
    bool showNoCoinTip() override {
        ++noCoinTips;
        return true;
    }

    std::vector<std::string> tips;
    std::vector<kite::KTNode*> waitBoxes;
    std::vector<int> dressed;
    int noCoinTips = 0;
};

// The generated bundle.
inline std::string bundleDir() {
    const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
    return bundle ? std::string(bundle) + "/" : std::string();
}

// Mirrors a folder into another with symbolic links, leaving out the files named (relative
// paths), which the caller writes; the folders on their way become real folders.
inline void mirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::set<std::string>& replaced, const std::string& rel = "") {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string path = rel + entry.path().filename().string();
        bool onTheWay = false;
        for (const auto& r : replaced)
            onTheWay = onTheWay || r.rfind(path + "/", 0) == 0;
        if (onTheWay)
            mirrorFolder(entry.path(), to / entry.path().filename(), replaced, path + "/");
        else if (!replaced.count(path))
            fs::create_symlink(entry.path(), to / entry.path().filename());
    }
}

class ShopScreensTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        ASSERT_FALSE(bundleDir().empty());
        data.SetUp();
        // The real wallet, not the recorder.
        RewardGrant::set(nullptr);
        resetEconomy();
        kite::KTUserDefault::purgeSharedUserDefault();
        ShopScreens::set(&stand);
        ReadyHero::set(&stand);
        GameTools::getInstance()->adaptToWindow(kite::KTSize(800, 480));
        kite::KTPoolManager::sharedPoolManager()->push();
        scene = hold(kite::KTScene::create());
        director->runWithScene(scene);
    }
    void TearDown() override {
        scene->removeAllChildrenWithCleanup(true);
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        ShopScreens::set(nullptr);
        ReadyHero::set(nullptr);
        resetEconomy();
        kite::KTUserDefault::purgeSharedUserDefault();
        data.TearDown();
    }
    static void resetEconomy() {
        ShopManager::purgeInstance();
        PlatformFacade::purgeInstance();
        SimulatedStore::purgeInstance();
        PurchaseLedger::clear();
    }

    // Starts the data layer over the generated bundle, or over a copy of it in which the files
    // given (relative path, content) replace the bundle's.
    void startUp(const std::vector<std::pair<std::string, std::string>>& replaced = {}) {
        std::string resources = bundleDir();
        if (!replaced.empty()) {
            std::set<std::string> names;
            for (const auto& r : replaced)
                names.insert(r.first);
            resources = data.root + "/overlay/";
            mirrorFolder(bundleDir(), resources, names);
            for (const auto& r : replaced) {
                std::filesystem::create_directories(
                    std::filesystem::path(resources + r.first).parent_path());
                std::ofstream(resources + r.first, std::ios::binary) << r.second;
            }
        }
        datatest::useResourceFolder(resources);
        data.startUp();
    }

    // Frames of the director, the simulated store answering in between.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            SimulatedStore::getInstance()->tick();
            frame(dt);
        }
    }
    // Runs the director for a span of seconds in coarse steps.
    void run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds; t += dt)
            frame(dt);
    }

    // A shop screen installs the game's popups as it is made; the tests put the stand-in back
    // and keep what the screen installed.
    void standIn() {
        installed = ShopScreens::get();
        ShopScreens::set(&stand);
    }

    // Texts of the toasts raised for missing resources.
    std::vector<std::string> missingResources() const {
        std::vector<std::string> missing;
        for (const auto& call : data.hooks.calls)
            if (call.find("is not found") != std::string::npos)
                missing.push_back(call);
        return missing;
    }

    DataCenter* dc() { return DataCenter::getInstance(); }
    UserDomain& user() { return dc()->getUserDomain(); }
    ShopManager* shop() { return ShopManager::getInstance(); }

    // The text of a label atlas held at an index of an array.
    static std::string atlasText(kite::KTArray* array, unsigned int index) {
        auto* label = dynamic_cast<kite::KTLabelAtlas*>(array->objectAtIndex(index));
        return label ? label->getString() : "<none>";
    }
    static kite::KTNode* node(kite::KTArray* array, unsigned int index) {
        return dynamic_cast<kite::KTNode*>(array->objectAtIndex(index));
    }

    DataEnv data;
    Stand stand;
    ShopScreens* installed = nullptr;
    kite::KTScene* scene = nullptr;
};

} // namespace shoptest
