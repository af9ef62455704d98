// The menu screens in the states the screen checks do not stop at (the other tabs, the boost
// lottery's hint, the purchase wait box): no text covers another, leaves the stage or is cut by a
// list's clip. Each state is photographed into $SKYRUN_SHOTS_DIR when that is set.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "Classes/menus/UpdateLayer.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/platform/KTPlatform.h"
#include "layout/LayoutCheck.h"

#include <vector>

using namespace kite;

namespace {

class MenuPicturesTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
    }
    // The layout check of the running scene, and its picture when a shots folder is given.
    void check(const std::string& name) {
        frames(1);
        std::string all;
        for (const std::string& line : layoutcheck::checkScreen(director->getRunningScene(), name))
            all += line + "\n";
        EXPECT_TRUE(all.empty()) << all;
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

TEST_F(MenuPicturesTest, TheReadyScreensOtherStates) {
    ReadyLayer* ready = openReady();
    ASSERT_NE(ready, nullptr);
    seconds(1.5f);
    auto* update = dynamic_cast<UpdateLayer*>(ready->getUpdateView());
    ASSERT_NE(update, nullptr);
    update->switchTab(1);
    check("ready-clothes");
    update->switchTab(0);

    tap(ready->getStartItem());
    seconds(1.0f);
    // A boost lottery draw writes its prize over the start button.
    ready->getPromoteView()->showLotteryResult(4);
    check("boost-prize");

    tap(ready->getTopBar()->getTicketAddItem());
    seconds(1.0f);
    auto* shop = childOf<CoinTicketShopLayer>(ready);
    ASSERT_NE(shop, nullptr);
    check("ticketshop");
    shop->switchLabel(0);
    SimulatedStore::getInstance()->setAnswer(StoreAnswer::Cancel);
    tap(static_cast<KTNode*>(shop->getCoinButtons()->objectAtIndex(0)));
    auto* wait = childOf<TipLayer>(shop);
    ASSERT_NE(wait, nullptr);
    // Only the director steps: the store has not answered yet.
    for (int i = 0; i < 30; ++i)
        frame();
    check("coinshop-wait");
    seconds(0.5f);
    check("coinshop-wait-failed");
    tap(wait->getWaitOkItem());
    frames(2);
    EXPECT_FALSE(TipLayer::isPurchaseWaiting());
}

TEST_F(MenuPicturesTest, TheShopsOtherTabs) {
    DataCenter::getInstance()->setShopMode(0);
    KTScene* scene = KTScene::create();
    ShopLayer* shop = ShopLayer::create();
    scene->addChild(shop);
    director->runWithScene(scene);
    seconds(1.0f);
    shop->switchTab(1);
    check("shop-clothes");
    shop->switchTab(2);
    check("shop-coins");
}

} // namespace
