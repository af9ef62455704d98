// The road draws its pictures of one sheet in one batch while the running hero leaves smoke and
// takes coins; the hero draws in one batch in every dress.
#include "RunTestSupport.h"

#include "Classes/run/DeckSprite.h"
#include "Classes/run/MapBgNode.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTFrameState.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"

using runtest::RunWorldTest;
using namespace kite;

namespace {

GLuint textureOf(KTNode* node) {
    auto* sprite = dynamic_cast<KTSprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : 0;
}

TEST_F(RunWorldTest, SmokeBehindTheHeroLeavesTheRoadSceneryInOneBatch) {
    buildMap();
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero()->startRunning();
    steps(120);
    MapBgNode* road = map->getMainBgNode();
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->strip && !road->strip->sprites.empty());
    const GLuint scenery = textureOf(road->strip->sprites.front());
    KTSpriteFrame* puff =
        KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("xiaoyan_001.png");
    ASSERT_NE(puff, nullptr);
    const GLuint smoke = puff->getTexture()->getName();
    ASSERT_NE(scenery, smoke);

    // Only the road's scenery and the smoke are shown.
    int decks = 0, puffs = 0;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(road->getChildren(), obj) {
        auto* child = static_cast<KTNode*>(obj);
        const GLuint texture = textureOf(child);
        if (texture != scenery && texture != smoke)
            child->setVisible(false);
        if (!child->isVisible())
            continue;
        decks += texture == scenery && dynamic_cast<DeckSprite*>(child) ? 1 : 0;
        puffs += texture == smoke ? 1 : 0;
    }
    ASSERT_GT(decks, 0);
    ASSERT_GT(puffs, 0);

    const unsigned int before = g_uNumberOfDraws;
    road->visit();
    ktFlushQuads();
    // One draw of the sheet (strip and decks), one of the smoke.
    EXPECT_EQ(g_uNumberOfDraws - before, 2u);
}

TEST_F(RunWorldTest, CoinBurstsAmongTheItemsLeaveTheItemsSheetInOneBatch) {
    buildMap();
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero()->startRunning();
    hero()->setIsInvincible(true);
    steps(120);
    MapBgNode* road = map->getMainBgNode();
    ASSERT_TRUE(road && map->coinBatch && map->coinBatch->getTexture());
    const GLuint sheet = map->coinBatch->getTexture()->getName();
    auto itemsOfTheSheet = [&] {
        int n = 0;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(road->getChildren(), obj) {
            auto* child = static_cast<KTNode*>(obj);
            n += child->getZOrder() == kMapZItems && textureOf(child) == sheet ? 1 : 0;
        }
        return n;
    };
    // A coin taken, then the road lays items after its burst.
    KTNode* coin = nullptr;
    for (int i = 0; i < 600 && !coin; ++i) {
        steps(1);
        if (map->coinBatch->getChildrenCount() > 0)
            coin = static_cast<KTNode*>(map->coinBatch->getChildren()->objectAtIndex(0));
    }
    ASSERT_NE(coin, nullptr);
    hero()->showCoinBurst(coin);
    auto* blast = static_cast<KTSprite*>(road->getChildren()->lastObject());
    frame(); // the burst shows its first picture
    const int before = itemsOfTheSheet();
    for (int i = 0; i < 1200 && itemsOfTheSheet() <= before; ++i)
        steps(1);
    ASSERT_GT(itemsOfTheSheet(), before);

    // Only the items of the sheet (the coins' batch among them) and the burst are shown.
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(road->getChildren(), obj) {
        auto* child = static_cast<KTNode*>(obj);
        const bool item = child->getZOrder() == kMapZItems &&
                          (child == map->coinBatch || textureOf(child) == sheet);
        if (!item && child != blast)
            child->setVisible(false);
    }
    ASSERT_TRUE(blast->isVisible() && blast->getTexture());
    const GLuint burst = blast->getTexture()->getName();

    const unsigned int draws = g_uNumberOfDraws;
    road->visit();
    ktFlushQuads();
    // The bursts lie on the items' page: one draw for all.
    EXPECT_EQ(burst, sheet);
    EXPECT_EQ(g_uNumberOfDraws - draws, 1u);
}

TEST_F(RunWorldTest, TheHeroDrawsInOneBatchInEveryDress) {
    buildMap();
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero()->startRunning();
    steps(10);
    for (int dress = 0; dress <= 18; ++dress) {
        SCOPED_TRACE(dress);
        hero()->setDress(dress);
        const unsigned int before = g_uNumberOfDraws;
        hero()->visit();
        ktFlushQuads();
        EXPECT_EQ(g_uNumberOfDraws - before, 1u);
    }
}

} // namespace
