// The end of a run played through the real popups: the heads-up display opens the relive offer
// at a death, the first relive is free, a later one is bought from the simulated store, and a
// refused offer after the flash sale ends in the run's result.
#include "menus/ScreenTestSupport.h"

#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/TeachFlowManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "proj.linux/GameLinks.h"

using namespace kite;

namespace {

class RunEndPlaythroughTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
        RunScene::install();
        installGameLinks();
        // A player past the tutorial: every run ends as a normal one.
        TeachFlowManager::getInstance()->setTeachOver(1);
        director->runWithScene(KTScene::create());
        GameTools::getInstance()->startGame(1);
        seconds(0.7f);
        top = DataCenter::getInstance()->getTopLayer();
        map = DataCenter::getInstance()->getMapLayer();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }
    // The popups and result dialogs on the display.
    template <typename T>
    std::vector<T*> onTop() {
        std::vector<T*> found;
        KTObject* o = nullptr;
        KTARRAY_FOREACH(top->getChildren(), o) {
            if (auto* t = dynamic_cast<T*>(o))
                found.push_back(t);
        }
        return found;
    }
    TipLayer* theOffer(int kind) {
        std::vector<TipLayer*> tips = onTop<TipLayer>();
        EXPECT_EQ(tips.size(), 1u);
        if (tips.size() != 1)
            return nullptr;
        EXPECT_EQ(tips[0]->getTipType(), kind);
        return tips[0];
    }

    TopLayer* top = nullptr;
    MapLayer* map = nullptr;
};

TEST_F(RunEndPlaythroughTest, FreeFirstReliveThenABoughtOneThenTheResult) {
    ASSERT_NE(top, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(user().getIsCostFirstRelive(), 0);

    // Death 1: the guided first relive is free.
    MajorRole* hero = getRunHero();
    ASSERT_NE(hero, nullptr);
    map->finishRun();
    seconds(1.0f);
    TipLayer* offer = theOffer(TipKind_Relive);
    ASSERT_NE(offer, nullptr);
    // The tutorial's mask shows the way with its hole, finger and tip.
    KTNode* mask = top->getChildByTag(TopLayer::kTutorialMaskTag);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getZOrder(), 9999);
    offer->onReliveContinue(nullptr);
    seconds(1.0f);
    EXPECT_EQ(top->getChildByTag(TopLayer::kTutorialMaskTag), nullptr) << "the relive takes it off";
    EXPECT_FALSE(hero->getIsDead());
    EXPECT_EQ(data.rowsOnDisk()[DB_COST_FIRST_RELIVE], std::string("1"));
    EXPECT_TRUE(onTop<TipLayer>().empty());
    EXPECT_TRUE(onTop<GameResultLayer>().empty()) << "the run goes on";

    // Death 2: the relive is bought; the store answers a few frames later.
    map->finishRun();
    seconds(1.0f);
    offer = theOffer(TipKind_Relive);
    ASSERT_NE(offer, nullptr);
    offer->onReliveContinue(nullptr);
    seconds(2.0f);
    EXPECT_FALSE(hero->getIsDead());
    EXPECT_TRUE(onTop<TipLayer>().empty());
    EXPECT_TRUE(onTop<GameResultLayer>().empty());

    // Death 3: the flash sale, closed, leads to the relive offer; refusing it ends the run.
    map->finishRun();
    seconds(1.0f);
    TipLayer* sale = theOffer(TipKind_FlashSale);
    ASSERT_NE(sale, nullptr);
    sale->onClose(nullptr);
    seconds(1.0f);
    offer = theOffer(TipKind_Relive);
    ASSERT_NE(offer, nullptr);
    offer->onClose(nullptr);
    seconds(1.0f);
    ASSERT_EQ(onTop<GameResultLayer>().size(), 1u);
    EXPECT_EQ(onTop<GameResultLayer>()[0]->getResultType(), GameResult_RunResult);
    EXPECT_FALSE(map->isRunning());
}

} // namespace
