// The menu screens as a player reaches them from the ready screen, photographed at each stop
// into $SKYRUN_SHOTS_DIR when it is set, and checked where their pictures meet their labels.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/PackageLayer.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/platform/KTPlatform.h"

#include <vector>

using namespace kite;

namespace {

class MenuPicturesTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
    }
    // The last frame as a PNG in the shots folder, when one is given.
    void shot(const std::string& name) {
        const char* dir = std::getenv("SKYRUN_SHOTS_DIR");
        if (!dir || !*dir)
            return;
        std::vector<unsigned char> px(size_t(kitetest::kGLTestWidth) * kitetest::kGLTestHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 3; i < px.size(); i += 4)
            px[i] = 255;
        EXPECT_TRUE(ktWritePNGFile(std::string(dir) + "/menus-" + name + ".png", px.data(),
                                   kitetest::kGLTestWidth, kitetest::kGLTestHeight, true));
    }
    template <typename T>
    T* childOf(KTNode* parent) {
        for (unsigned i = 0; i < parent->getChildrenCount(); ++i)
            if (auto* found = dynamic_cast<T*>(parent->getChildren()->objectAtIndex(i)))
                return found;
        return nullptr;
    }
};

TEST_F(MenuPicturesTest, WalkFromTheReadyScreenThroughItsSubScreens) {
    ReadyLayer* ready = openReady();
    ASSERT_NE(ready, nullptr);
    TopNode* top = ready->getTopBar();
    ASSERT_NE(top, nullptr);
    seconds(1.5f);
    shot("01-ready");

    tap(ready->getStartItem());
    seconds(1.0f);
    shot("02-boost");

    tap(top->getGoldAddItem());
    seconds(1.0f);
    auto* shop = childOf<CoinTicketShopLayer>(ready);
    ASSERT_NE(shop, nullptr);
    shot("03-coinshop");
    shop->switchLabel(1);
    frames(2);
    shot("04-ticketshop");
    shop->switchLabel(0);
    SimulatedStore::getInstance()->setAnswer(StoreAnswer::Cancel);
    tap(static_cast<KTNode*>(shop->getCoinButtons()->objectAtIndex(0)));
    auto* wait = childOf<TipLayer>(shop);
    ASSERT_NE(wait, nullptr);
    // The store has not answered yet while only the director steps.
    for (int i = 0; i < 30; ++i)
        frame();
    shot("05-coinshop-wait");
    seconds(0.5f);
    shot("05-coinshop-wait-failed");
    tap(wait->getWaitOkItem());
    frames(2);
    EXPECT_FALSE(TipLayer::isPurchaseWaiting());
}

TEST_F(MenuPicturesTest, ActivitiesPackagesAndPopups) {
    ReadyLayer* ready = openReady();
    ASSERT_NE(ready, nullptr);
    seconds(0.5f);
    tap(ready->getTopBar()->getActiveItem());
    seconds(1.0f);
    shot("06-activities");
    auto* active = childOf<ActiveLayer>(ready);
    ASSERT_NE(active, nullptr);
    tap(active->getBackItem());
    seconds(1.0f);

    ReadyLayer::postMessage(3);
    seconds(1.0f);
    shot("07-packages");
    ready->removeChild(childOf<PackageLayer>(ready), true);
    ReadyLayer::postMessage(0);
    seconds(1.0f);

    for (int kind : {2, 3, 4, 5, 6}) {
        TipLayer* tip = TipLayer::create(kind, true, 1, "tip_string_proptoplevel");
        ready->addChild(tip, 100);
        seconds(0.6f);
        shot("08-popup-" + std::to_string(kind));
        ready->removeChild(tip, true);
    }
}

TEST_F(MenuPicturesTest, TheShopOnItsThreeTabs) {
    DataCenter::getInstance()->setShopMode(0);
    KTScene* scene = KTScene::create();
    ShopLayer* shop = ShopLayer::create();
    scene->addChild(shop);
    director->runWithScene(scene);
    seconds(1.0f);
    shot("09-shop-props");
    shop->switchTab(1);
    frames(2);
    shot("10-shop-clothes");
    shop->switchTab(2);
    frames(2);
    shot("11-shop-coins");
}

} // namespace
