// The road draws its pictures of one sheet in one batch while the running hero leaves smoke.
#include "RunTestSupport.h"

#include "Classes/run/DeckSprite.h"
#include "Classes/run/MapBgNode.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTFrameState.h"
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

} // namespace
