// The heads-up display: its build on two window shapes, the hearts, the pause button, and the
// messages of the run as they show on screen.
#include "hud/HudTestSupport.h"

#include <cmath>

#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/HudSupport.h"
#include "Classes/hud/ItemGetTipNode.h"
#include "Classes/hud/ItemTimerNode.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

class TopLayerTest : public hudtest::HudTest {
protected:
    TopLayer* build() {
        layer = TopLayer::create();
        scene->addChild(layer, kRunZOrderTop);
        frame(); // a new schedule starts counting in its first frame
        return layer;
    }
    static KTPoint world(KTNode* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    int countChildren(KTNode* parent, const std::function<bool(KTNode*)>& match) {
        int n = 0;
        KTObject* o = nullptr;
        KTARRAY_FOREACH(parent->getChildren(), o) {
            if (match(static_cast<KTNode*>(o)))
                ++n;
        }
        return n;
    }
    TopLayer* layer = nullptr;
};

TEST_F(TopLayerTest, BuildsForWideAndNarrowWindowsKeepingCornersAndCentre) {
    struct Window {
        float width, height;
    };
    for (Window w : {Window{1136, 640}, Window{960, 640}}) {
        SCOPED_TRACE(w.width);
        GameTools* tools = GameTools::getInstance();
        tools->adaptToWindow(KTSize(w.width, w.height));
        float fit = std::min(w.width / 800, w.height / 480);
        build();
        frame();
        ASSERT_EQ(DataCenter::getInstance()->getTopLayer(), layer);

        // Counters at the top-left corner, scaled by the fit factor.
        KTPoint coins = world(layer->getCoinLabel());
        EXPECT_NEAR(coins.x, 18 * fit, 0.01f);
        EXPECT_NEAR(coins.y, w.height - 15 * fit, 0.01f);
        EXPECT_EQ(layer->getCoinLabel()->getDigitLabel()->getString(), std::string("0"));
        EXPECT_NEAR(world(layer->getMetreLabel()).y, w.height - 42 * fit, 0.01f);

        // Three heart slots at x 30, 58, 86 of the corner panel.
        ASSERT_EQ(layer->getHpBackSprites().size(), 3u);
        const float xs[] = {30, 58, 86};
        for (int i = 0; i < 3; ++i) {
            KTSprite* slot = layer->getHpBackSprites()[i];
            EXPECT_FLOAT_EQ(slot->getPositionX(), xs[i]);
            EXPECT_NEAR(world(slot).x, xs[i] * fit, 0.01f);
            EXPECT_NEAR(world(slot).y, w.height - 83 * fit, 0.01f);
        }

        // The pause button at the top-right corner, the gauge at the bottom centre.
        KTMenuItemSprite* pause = layer->getPauseItem();
        KTPoint p = world(pause);
        float half = pause->getContentSize().width * 0.6f * fit;
        EXPECT_NEAR(p.x, w.width - half, 0.05f);
        EXPECT_NEAR(p.y, w.height - pause->getContentSize().height * 0.6f * fit, 0.05f);
        KTPoint gauge = world(layer->getBonusBar());
        EXPECT_NEAR(gauge.x, w.width / 2, 0.01f);
        EXPECT_NEAR(gauge.y, w.height / 2 - 210 * fit, 0.01f);
        EXPECT_FLOAT_EQ(layer->getBonusTimer()->getPercentage(), 0);

        // Three hidden item timers, from x 200 in steps of 50.
        for (int i = 0; i < 3; ++i) {
            ItemTimerNode* timer = layer->getItemTimer(i);
            ASSERT_NE(timer, nullptr);
            EXPECT_FLOAT_EQ(timer->getPositionX(), 200 + 50.0f * i);
            EXPECT_FLOAT_EQ(timer->getFlashSprite()->getScale(), 0);
        }
        scene->removeChild(layer, true);
        frame();
    }
}

TEST_F(TopLayerTest, HeartsShowTheHerosHpAndIgnoreImpossibleValues) {
    run.hp = 3;
    build();
    auto shown = [&] {
        std::string s;
        for (KTSprite* heart : layer->getHpSprites())
            s += heart->isVisible() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "111");
    struct Case {
        int hp;
        const char* expected;
    };
    // More HP than slots, or a negative HP, leaves the row as it was.
    for (Case c :
         {Case{2, "110"}, Case{0, "000"}, Case{5, "000"}, Case{1, "100"}, Case{-1, "100"}}) {
        run.hp = c.hp;
        post(TopLayerMsg_HpChanged);
        frame();
        EXPECT_EQ(shown(), c.expected) << "hp " << c.hp;
    }
}

TEST_F(TopLayerTest, PauseOpensExactlyOneDialogAndFreezesTheGamePanel) {
    build();
    frame();
    KTNode* marker = KTNode::create();
    layer->getGamePanel()->addChild(marker);
    marker->runAction(KTMoveBy::create(10, KTPoint(100, 0)));
    frame();

    layer->onPause(layer->getPauseItem());
    layer->onPause(layer->getPauseItem());
    frame();
    int dialogs = countChildren(
        layer, [](KTNode* n) { return dynamic_cast<GameResultLayer*>(n) != nullptr; });
    EXPECT_EQ(dialogs, 1);
    auto* dialog = dynamic_cast<GameResultLayer*>(layer->getChildByTag(TopLayer::kPauseDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getResultType(), GameResult_Pause);
    EXPECT_EQ(dialog->getZOrder(), 10);
    EXPECT_EQ(std::count(tutorial.events.begin(), tutorial.events.end(), "pause"), 1);

    float x = marker->getPositionX();
    run_for(0.5f);
    EXPECT_FLOAT_EQ(marker->getPositionX(), x) << "the game panel is paused with the run";

    // The display's own step keeps going while paused.
    post(TopLayerMsg_ItemTip, 3);
    frame();
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 0);

    dialog->onResume(nullptr);
    run_for(0.5f);
    EXPECT_GT(marker->getPositionX(), x);
    EXPECT_EQ(layer->getChildByTag(TopLayer::kPauseDialogTag), nullptr);
}

TEST_F(TopLayerTest, MessagesWaitForTheHeroAndCountersFollowTheRun) {
    run.hero = false;
    build();
    post(TopLayerMsg_HpChanged);
    frame();
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 1) << "no hero yet: the message waits";

    run.hero = true;
    run.coins = 57;
    struct Case {
        int distance;
        const char* metres;
    };
    for (Case c : {Case{79, "1"}, Case{80, "2"}, Case{0, "0"}}) {
        DataCenter::getInstance()->getCurRankDomain()->setDistance(c.distance);
        frame();
        EXPECT_EQ(layer->getMetreLabel()->getDigitLabel()->getString(), std::string(c.metres));
    }
    EXPECT_EQ(layer->getCoinLabel()->getDigitLabel()->getString(), std::string("57"));
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 0);
}

// The messages the run posts, one at a time, and what each leaves on screen.
TEST_F(TopLayerTest, EachMessageShowsItsResult) {
    build();
    frame();
    int baseChildren = static_cast<int>(layer->getChildrenCount());

    // Item tips: magnet, shield and power slide in; another value shows nothing.
    for (int kind : {3, 5, 6, 4}) {
        post(TopLayerMsg_ItemTip, kind);
        frame();
        int added = static_cast<int>(layer->getChildrenCount()) - baseChildren;
        EXPECT_EQ(added, kind == 4 ? 0 : 1) << "item tip " << kind;
        run_for(4.0f); // slides in, waits, slides out and goes
        EXPECT_EQ(static_cast<int>(layer->getChildrenCount()), baseChildren);
    }

    // Item timers: one shows at a time; a slot outside 0-2 changes nothing.
    post(TopLayerMsg_ItemTimerStart, 1, 8);
    run_for(0.3f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(1)->getFlashSprite()->getScale(), 1.0f);
    post(TopLayerMsg_ItemTimerStart, 3, 8);
    post(TopLayerMsg_ItemTimerStart, -1, 8);
    run_for(0.1f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(1)->getFlashSprite()->getScale(), 1.0f);
    post(TopLayerMsg_ItemTimerStart, 2, -1); // the shield: full and still
    run_for(0.3f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(1)->getFlashSprite()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(2)->getFlashSprite()->getScale(), 1.0f);
    run_for(2.0f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(2)->getProgressTimer()->getPercentage(), 100);
    post(TopLayerMsg_ItemTimerStop, 2);
    run_for(0.3f);
    EXPECT_FLOAT_EQ(layer->getItemTimer(2)->getFlashSprite()->getScale(), 0.0f);

    // The coin shower: ten coins fly to the icon, one coin each.
    run.coins = 5;
    post(TopLayerMsg_CoinShower);
    frame();
    run_for(0.5f);
    EXPECT_EQ(run.coins, 15);

    // Popups of the end of a run.
    post(TopLayerMsg_OfferRelive);
    post(TopLayerMsg_OfferFlashSale);
    frame();
    EXPECT_EQ(menus.popups, (std::vector<int>{0, 1}));
    EXPECT_NE(layer->getChildByTag(hudtest::FakeMenus::kPopupTagBase + 1), nullptr);

    // A type the display does not know is dropped.
    post(TopLayerMsg_CarryStarted);
    post(999);
    frame();
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 0);
}

// Item tips picked up in a row: one tip on screen at a time, the newest item's; the same item's
// tip stays put rather than sliding in again. Whichever stays leaves 3.9 s after it came.
TEST_F(TopLayerTest, ItemTipsShowOneAtATimeTheNewestItemsTip) {
    build();
    frame();
    // The tips on the layer by their picture: 3 magnet, 5 shield, 6 power.
    struct Tip {
        KTSprite* sprite;
        int kind;
    };
    auto tips = [&] {
        std::vector<Tip> found;
        KTObject* o = nullptr;
        KTARRAY_FOREACH(layer->getChildren(), o) {
            auto* s = dynamic_cast<KTSprite*>(o);
            for (auto [kind, name] : {std::pair{3, "itemtip_lodestone.png"},
                                      {5, "itemtip_shield.png"},
                                      {6, "itemtip_power.png"}}) {
                KTTexture2D* t = KTTextureCache::sharedTextureCache()->textureForKey(
                    hud::image("images/Scene/MainGame/effect/", name).c_str());
                if (s && t && s->getTexture() == t)
                    found.push_back({s, kind});
            }
        }
        return found;
    };
    const float width = GameTools::getInstance()->winSize.width;

    // Three magnets, 0.3 s apart: the first tip stays, in place, and keeps its time.
    post(TopLayerMsg_ItemTip, 3);
    frame();
    ASSERT_EQ(tips().size(), 1u);
    KTSprite* first = tips()[0].sprite;
    for (int i = 0; i < 2; ++i) {
        run_for(0.3f);
        post(TopLayerMsg_ItemTip, 3);
        frame();
        ASSERT_EQ(tips().size(), 1u) << "magnet " << i + 2;
        EXPECT_EQ(tips()[0].sprite, first);
        EXPECT_FLOAT_EQ(first->getPositionX(), 0);
    }
    run_for(3.0f); // 3.6 s in: still showing
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_FLOAT_EQ(tips()[0].sprite->getPositionX(), 0);
    run_for(0.4f);
    EXPECT_TRUE(tips().empty());

    // Magnet, shield, power: each replaces the one before, sliding in from the right edge.
    for (int kind : {3, 5, 6}) {
        post(TopLayerMsg_ItemTip, kind);
        frame();
        ASSERT_EQ(tips().size(), 1u) << "item tip " << kind;
        EXPECT_EQ(tips()[0].kind, kind);
        EXPECT_GT(tips()[0].sprite->getPositionX(), width / 2) << "item tip " << kind;
        run_for(0.5f);
        EXPECT_FLOAT_EQ(tips()[0].sprite->getPositionX(), 0);
    }
    run_for(3.3f); // 3.8 s in: sliding out
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_LT(tips()[0].sprite->getPositionX(), 0);

    // The same item again while its tip slides out: a fresh tip comes in, and goes.
    post(TopLayerMsg_ItemTip, 6);
    frame();
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_GT(tips()[0].sprite->getPositionX(), width / 2);
    run_for(4.0f);
    EXPECT_TRUE(tips().empty());
}

// While the tutorial runs the target is 100 + growth x phases: 150 with growth 50 after one
// phase. 200 points fill it at once; the flight then asks the map for the bonus phase.
TEST_F(TopLayerTest, BonusGaugeFillsAtItsTargetAndHandsOverToTheMap) {
    tutorial.flowEnded = false;
    RankDomain* stage = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(stage, nullptr);
    stage->powerGaugeBase = 300;
    stage->powerGaugeStep = 50;
    DataCenter::getInstance()->getCurRankDomain()->setStateValue(1);
    build();
    frame();
    EXPECT_FLOAT_EQ(layer->bonusTarget(), 150);

    post(TopLayerMsg_BonusPoints, 30);
    frame();
    EXPECT_EQ(layer->getBonusPoints(), 30);
    EXPECT_FLOAT_EQ(layer->getBonusTimer()->getPercentage(), 20);
    post(TopLayerMsg_BonusPoints, -100);
    frame();
    EXPECT_EQ(layer->getBonusPoints(), 0) << "never below 0";

    // Full during a sky duel: no flight until a later message after the duel.
    run.skyDuel = true;
    post(TopLayerMsg_BonusPoints, 200);
    frame();
    EXPECT_EQ(layer->getBonusPoints(), 150);
    EXPECT_FLOAT_EQ(layer->getBonusTimer()->getPercentage(), 100);
    EXPECT_FALSE(layer->getIsBonusFull());
    run.skyDuel = false;
    post(TopLayerMsg_BonusPoints, 0);
    frame();
    EXPECT_TRUE(layer->getIsBonusFull());
    EXPECT_EQ(run.shakesStopped, 1);
    EXPECT_FLOAT_EQ(run.invincible, 4);
    EXPECT_EQ(layer->getHudPanel()->getChildrenCount(), 2u) << "the gauge and the flight";

    // While full, points are not collected.
    post(TopLayerMsg_BonusPoints, 20);
    frame();
    EXPECT_EQ(layer->getBonusPoints(), 150);
    EXPECT_TRUE(takeTypes(MessageQueue::mapLayerQueue()).empty());
    run_for(1.4f);
    EXPECT_EQ(takeTypes(MessageQueue::mapLayerQueue()),
              (std::vector<int>{MapLayerMsg_BossChaseStart}));

    // Once the tutorial is over the stage's own base counts.
    tutorial.flowEnded = true;
    EXPECT_FLOAT_EQ(layer->bonusTarget(), 350);
}

TEST_F(TopLayerTest, BonusTargetOfZeroOrLessLeavesTheGaugeAlone) {
    tutorial.flowEnded = true;
    RankDomain* stage = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(stage, nullptr);
    stage->powerGaugeBase = 0;
    stage->powerGaugeStep = 0;
    build();
    post(TopLayerMsg_BonusPoints, 10);
    frame();
    EXPECT_EQ(layer->getBonusPoints(), 0);
    EXPECT_FALSE(layer->getIsBonusFull());
    EXPECT_FLOAT_EQ(layer->getBonusTimer()->getPercentage(), 0);
}

TEST_F(TopLayerTest, SkyDuelBannersReadyGoAndTheCoinReward) {
    build();
    frame();
    run.cloth = 14;
    run.coins = 100;
    post(TopLayerMsg_SkyDuelWon);
    run_for(2.8f);
    EXPECT_EQ(run.skyState, 4);
    EXPECT_EQ(run.fallBacks, (std::vector<float>{8}));
    EXPECT_EQ(run.thrown, 1);
    EXPECT_EQ(layer->getRewardCoins(), 500);
    EXPECT_EQ(run.coins, 600);
    int tips = 0;
    KTObject* o = nullptr;
    KTARRAY_FOREACH(layer->getChildren(), o) {
        tips += dynamic_cast<ItemGetTipNode*>(o) ? 1 : 0;
    }
    EXPECT_EQ(tips, 1);

    // After a coin reward the coin shower only flies.
    post(TopLayerMsg_CoinShower);
    run_for(0.5f);
    EXPECT_EQ(run.coins, 600);

    post(TopLayerMsg_SkyDuelLost);
    run_for(2.8f);
    EXPECT_EQ(run.fallBacks, (std::vector<float>{8, 5}));

    post(TopLayerMsg_ReadyGo);
    run_for(3.4f);
    EXPECT_TRUE(takeTypes(MessageQueue::mapLayerQueue()).empty());
    run_for(0.4f);
    EXPECT_EQ(takeTypes(MessageQueue::mapLayerQueue()),
              (std::vector<int>{MapLayerMsg_StartRunning}));
}

TEST_F(TopLayerTest, SuperManTipLeadsToTheRuhuaBannerUnlessABonusPhaseRuns) {
    build();
    frame();
    post(TopLayerMsg_SuperManTip);
    run_for(2.5f);
    EXPECT_TRUE(run.ruhua);
    EXPECT_EQ(run.ruhuaCounter, 0);
    // The banner's background and name join the gauge in the centre panel.
    EXPECT_EQ(layer->getHudPanel()->getChildrenCount(), 3u);
    run_for(3.0f);
    EXPECT_EQ(layer->getHudPanel()->getChildrenCount(), 1u);

    run.ruhua = false;
    DataCenter::getInstance()->getCurRankDomain()->setStateFlagA(true);
    post(TopLayerMsg_SuperManTip);
    run_for(2.6f);
    EXPECT_FALSE(run.ruhua);
}

TEST_F(TopLayerTest, RegistryKeepsTheNewerDisplayWhenTheOlderGoes) {
    TopLayer::create(); // the previous run's display: goes with this frame's pool
    TopLayer* second = TopLayer::create();
    scene->addChild(second);
    ASSERT_EQ(DataCenter::getInstance()->getTopLayer(), second);
    frame();
    EXPECT_EQ(DataCenter::getInstance()->getTopLayer(), second);
    EXPECT_EQ(HudControl::get(), static_cast<HudControl*>(second));
    scene->removeChild(second, true);
    frame();
    frame();
}

} // namespace
