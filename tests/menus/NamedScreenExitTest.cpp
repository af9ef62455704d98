// A screen opened from the command line (`--screen NAME`) has no screen under it: leaving it by
// its own back or close button, or by the back key, goes on to the main menu.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/PackageLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureCache.h"
#include "proj.linux/GameLinks.h"
#include "proj.linux/ScreenScenes.h"

using namespace kite;

namespace {

// Base setup runs first, then installGameLinks, so the links are in place before any named screen
// is built.
class NamedScreenExitTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installGameLinks();
    }

    // The screen's own way out: the shop's close button, the packages' back button.
    KTNode* wayOut(const std::string& screen) {
        // "shop" uses the shop's close item. Any other name searches the packages layer for the
        // back-button sprite.
        if (screen == "shop") {
            ShopLayer* shop = findOnStage<ShopLayer>();
            return shop ? shop->getCloseItem() : nullptr;
        }
        // addImage returns the cached texture, so the pointer compares equal to the one the button
        // sprite uses.
        KTTexture2D* back = KTTextureCache::sharedTextureCache()->addImage(
            ResourceUtil::getInstance()->getImagePath("images/Common/", "btn_back_up.png").c_str());
        return spriteWith(findOnStage<PackageLayer>(), back);
    }
    // Depth-first search that checks a node before its children and returns the first sprite with
    // that texture. A null node yields null.
    static KTSprite* spriteWith(KTNode* node, KTTexture2D* texture) {
        auto* sprite = dynamic_cast<KTSprite*>(node);
        if (sprite && sprite->getTexture() == texture)
            return sprite;
        for (unsigned i = 0; node && i < node->getChildrenCount(); ++i)
            if (KTSprite* found = spriteWith(
                    static_cast<KTNode*>(node->getChildren()->objectAtIndex(i)), texture))
                return found;
        return nullptr;
    }
};

TEST_F(NamedScreenExitTest, BackFromAScreenOpenedByNameGoesToTheMainMenu) {
    for (const char* screen : {"shop", "packages"}) {
        for (bool backKey : {false, true}) {
            SCOPED_TRACE(std::string(screen) + (backKey ? " by the back key" : " by its button"));
            KTScene* scene = createNamedScreen(screen);
            ASSERT_NE(scene, nullptr);
            // The first combination starts the director, and later ones replace the running scene.
            if (director->getRunningScene())
                director->replaceScene(scene);
            else
                director->runWithScene(scene);
            seconds(1.0f);
            // Before leaving, the named screen must be up with no main menu under it.
            ASSERT_EQ(running<MainMenuLayer>(), nullptr);
            if (backKey) {
                pressBack();
            } else {
                KTNode* button = wayOut(screen);
                ASSERT_NE(button, nullptr);
                tap(button);
            }
            EXPECT_NE(waitFor<MainMenuLayer>(120), nullptr);
            EXPECT_EQ(findOnStage<ShopLayer>(), nullptr);
            EXPECT_EQ(findOnStage<PackageLayer>(), nullptr);
        }
    }
    // Checked once after all four combinations, with the whole log attached on failure.
    EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
}

} // namespace
