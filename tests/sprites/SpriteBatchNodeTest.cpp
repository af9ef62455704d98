/*
 * Tests that KTSpriteBatchNode keeps its texture atlas in step with its tree of sprites. inStep
 * checks this: descendant i has atlas index i and atlas quad i holds its quad. The tests add,
 * reorder and remove sprites and check the atlas after each change. Changes in z order only mark
 * the batch, and the atlas is re-sorted at the next visit(), so checks of order follow a visit.
 * Drawing tests render from a 64 × 32 sheet whose left half is red and right half green, read
 * pixels back, and count draw calls through g_uNumberOfDraws.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SpritesTestSupport.h"

#include "kite/base/KTArray.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTNode.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/textures/KTTextureAtlas.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;
using spritestest::RGBA;
using spritestest::writePNG;

namespace {

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kGreen{0, 255, 0, 255};
const ktColor4B kBlack{0, 0, 0, 255};

// Exposes the protected reorder flag so tests can tell whether a sort is pending before visit().
class Batch : public KTSpriteBatchNode {
public:
    // Built like the library's creators: initialised, then autoreleased. A capacity of 0 is passed
    // through to initWithTexture.
    static Batch* make(KTTexture2D* texture, unsigned int capacity = 0) {
        Batch* b = new Batch();
        b->initWithTexture(texture, capacity);
        b->autorelease();
        return b;
    }
    bool reorderPending() const { return m_reorderChildDirty; }
};

class SpriteBatchNodeTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        SpritesGLTest::SetUp();
        // 64 x 32: left half red, right half green.
        ASSERT_TRUE(writePNG(path("sheet.png"), 64, 32, [](int x, int) {
            return x < 32 ? RGBA{255, 0, 0, 255} : RGBA{0, 255, 0, 255};
        }));
        // The image must be written before the texture cache loads it by that name.
        texture = KTTextureCache::sharedTextureCache()->addImage("sheet.png");
        ASSERT_NE(texture, nullptr);
    }
    // red() samples the left 32 × 32 of the sheet and green() the right half.
    KTSprite* red() { return KTSprite::createWithTexture(texture, KTRect(0, 0, 32, 32)); }
    KTSprite* green() { return KTSprite::createWithTexture(texture, KTRect(32, 0, 32, 32)); }

    // Descendant i has atlas index i and atlas quad i is its quad.
    static ::testing::AssertionResult inStep(KTSpriteBatchNode* batch) {
        KTArray* d = batch->getDescendants();
        KTTextureAtlas* atlas = batch->getTextureAtlas();
        if (d->count() != atlas->getTotalQuads())
            return ::testing::AssertionFailure()
                   << d->count() << " descendants, " << atlas->getTotalQuads() << " quads";
        for (unsigned int i = 0; i < d->count(); ++i) {
            auto* s = static_cast<KTSprite*>(d->objectAtIndex(i));
            if (s->getAtlasIndex() != i)
                return ::testing::AssertionFailure()
                       << "descendant " << i << " has index " << s->getAtlasIndex();
            if (memcmp(&atlas->getQuads()[i], &s->getQuad(), sizeof(ktV3F_C4B_T2F_Quad)) != 0)
                return ::testing::AssertionFailure() << "quad " << i << " is not its sprite's";
        }
        return ::testing::AssertionSuccess();
    }
    // Atlas order of the given sprites.
    static std::vector<unsigned int> order(std::initializer_list<KTSprite*> sprites) {
        std::vector<unsigned int> out;
        for (KTSprite* s : sprites)
            out.push_back(s->getAtlasIndex());
        return out;
    }

    KTTexture2D* texture = nullptr;
};

} // namespace

TEST_F(SpriteBatchNodeTest, GrowsByAThirdWhenFull) {
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture);
    // The default capacity is 29. The growth seen below fits (quads needed × 4) / 3 rounded down:
    // 30 gives 40 and 41 gives 54.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 29; ++i)
        batch->addChild(red());
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    batch->addChild(red());
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    for (int i = 0; i < 10; ++i)
        batch->addChild(red());
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    batch->addChild(red());
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 54u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 41u);
    EXPECT_TRUE(inStep(batch));
}

TEST_F(SpriteBatchNodeTest, SubtreesAppendInOrderAndSortByZAtTheNextVisit) {
    Batch* batch = Batch::make(texture);
    KTSprite* parent = red();
    KTSprite* above = green();
    KTSprite* below = green();
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    batch->addChild(parent);
    // A subtree joins the atlas in insertion order, whatever the children's z values.
    EXPECT_EQ(order({parent, above, below}), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_EQ(parent->getBatchNode(), batch);
    EXPECT_EQ(below->getBatchNode(), batch);
    batch->visit();
    // visit() sorts within each parent by z: below (-1) comes before parent, and above (1) after
    // it.
    EXPECT_EQ(order({below, parent, above}), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_TRUE(inStep(batch));

    // A child added to a batched sprite joins the atlas at once.
    KTSprite* late = red();
    above->addChild(late, -5);
    // A late child is appended at once at index 3. The next visit moves it before above, because
    // its z of -5 is negative within above's subtree.
    EXPECT_EQ(late->getAtlasIndex(), 3u);
    batch->visit();
    EXPECT_EQ(order({below, parent, late, above}), (std::vector<unsigned int>{0, 1, 2, 3}));
    EXPECT_TRUE(inStep(batch));

    // Reordering with the current z order changes nothing and asks for no sort.
    batch->reorderChild(parent, parent->getZOrder());
    EXPECT_FALSE(batch->reorderPending());
    parent->reorderChild(above, 1);
    EXPECT_FALSE(batch->reorderPending());
    parent->reorderChild(above, -9);
    EXPECT_TRUE(batch->reorderPending());
    batch->visit();
    // above, now at -9, moves before parent, carrying late (z -5 under above) ahead of it; below
    // (-1) comes before parent.
    EXPECT_EQ(order({late, above, below, parent}), (std::vector<unsigned int>{0, 1, 2, 3}));
    EXPECT_TRUE(inStep(batch));
}

TEST_F(SpriteBatchNodeTest, RemovingShiftsLaterIndicesAndFreesTheSprite) {
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture);
    std::vector<KTSprite*> s;
    for (int i = 0; i < 6; ++i) {
        s.push_back(red());
        batch->addChild(s.back());
    }
    // The extra retain keeps s[3] alive after cleanup so its detached state can still be read; it
    // is released after the no-op removals.
    s[3]->retain();
    batch->removeChild(s[3], true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    // Later sprites shift down by one, so s[4] moves to index 3 and s[5] to index 4.
    EXPECT_EQ(s[4]->getAtlasIndex(), 3u);
    EXPECT_EQ(s[5]->getAtlasIndex(), 4u);
    EXPECT_EQ(s[3]->getBatchNode(), nullptr);
    EXPECT_EQ(s[3]->getAtlasIndex(), kKTSpriteIndexNotInitialized);
    EXPECT_TRUE(inStep(batch));

    // Not a child of this batch: nothing happens.
    batch->removeChild(s[3], true);
    batch->removeChild(nullptr, true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    s[3]->release();

    // Clearing empties the atlas and detaches every remaining sprite, resetting its index.
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    for (int i : {0, 1, 2, 4, 5}) {
        EXPECT_EQ(s[i]->getBatchNode(), nullptr);
        EXPECT_EQ(s[i]->getAtlasIndex(), kKTSpriteIndexNotInitialized);
    }
}

TEST_F(SpriteBatchNodeTest, StaysInStepThroughRandomChanges) {
    Batch* batch = Batch::make(texture, 4);
    // A fixed seed makes the 300 steps repeat exactly. The steps add (40%, and always while
    // empty), reorder (30%), toggle visibility (10%) or remove a subtree (20%).
    std::mt19937 rng(7);
    std::vector<KTSprite*> all;
    for (int step = 0; step < 300; ++step) {
        int what = static_cast<int>(rng() % 10);
        if (what < 4 || all.empty()) {
            KTSprite* s = (rng() % 2) ? red() : green();
            s->setPosition(KTPoint(float(rng() % 800), float(rng() % 480)));
            // About one add in three goes under an existing sprite, which builds nested subtrees.
            KTSprite* parent = (!all.empty() && rng() % 3 == 0) ? all[rng() % all.size()] : nullptr;
            // z ranges over -3 to 3, so equal and negative values both occur.
            int z = static_cast<int>(rng() % 7) - 3;
            if (parent)
                parent->addChild(s, z);
            else
                batch->addChild(s, z);
            all.push_back(s);
        } else if (what < 7) {
            KTSprite* s = all[rng() % all.size()];
            if (KTNode* p = s->getParent())
                p->reorderChild(s, static_cast<int>(rng() % 7) - 3);
        } else if (what < 8) {
            KTSprite* s = all[rng() % all.size()];
            s->setVisible(!s->isVisible());
        } else {
            size_t i = rng() % all.size();
            KTSprite* s = all[i];
            // Removing a subtree drops all of it from the bookkeeping here too.
            std::vector<KTSprite*> keep;
            for (KTSprite* o : all) {
                bool under = false;
                for (KTNode* n = o; n; n = n->getParent())
                    under = under || n == s;
                if (!under)
                    keep.push_back(o);
            }
            // Every sprite in all has a parent, either the batch or a sprite still listed, so
            // getParent() is not null here.
            s->getParent()->removeChild(s, true);
            all = keep;
        }
        if (step % 5 == 0) {
            batch->visit();
            // Checked only after a visit, because sorting is deferred until then.
            ASSERT_TRUE(inStep(batch)) << "step " << step;
        }
    }
    batch->visit();
    EXPECT_TRUE(inStep(batch));
    EXPECT_EQ(batch->getDescendants()->count(), all.size());
}

TEST_F(SpriteBatchNodeTest, DrawsEverySpriteInOneCall) {
    // A capacity of 8 forces growth while the 21 quads go in.
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture, 8);
    for (int i = 0; i < 20; ++i) {
        KTSprite* s = (i % 2) ? green() : red();
        s->setAnchorPoint(KTPointZero);
        // Sprite i covers x = 40i to 40i + 32. So x = 5 is in sprite 0 (red), 45 in sprite 1
        // (green), 765 in sprite 19 (green), and 35 falls in a black gap.
        s->setPosition(KTPoint(float(i * 40), 10));
        batch->addChild(s);
    }
    // A parent sprite carries its child along.
    KTSprite* parent = red();
    parent->setAnchorPoint(KTPointZero);
    parent->setPosition(KTPoint(100, 200));
    KTSprite* child = green();
    child->setAnchorPoint(KTPointZero);
    child->setPosition(KTPoint(40, 0));
    // The parent covers x 100..132, and its child at 40 covers 140..172, which the probes at 105
    // and 145 check.
    parent->addChild(child);
    batch->addChild(parent);

    g_uNumberOfDraws = 0;
    batch->visit();
    kite::ktFlushQuads();
    // All 21 quads go out in a single draw call.
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    EXPECT_TRUE(colorNear(readPixel(5, 20), kRed));
    EXPECT_TRUE(colorNear(readPixel(45, 20), kGreen));
    EXPECT_TRUE(colorNear(readPixel(765, 20), kGreen));
    EXPECT_TRUE(colorNear(readPixel(35, 20), kBlack));
    EXPECT_TRUE(colorNear(readPixel(105, 210), kRed));
    EXPECT_TRUE(colorNear(readPixel(145, 210), kGreen));

    // Moving the parent moves the child at the next draw; hiding it hides the child too.
    kitetest::clearColor(0, 0, 0, 1);
    // Moving the parent to 300 puts the child at 340..372, and the old spot at 145 turns black.
    parent->setPosition(KTPoint(300, 200));
    batch->visit();
    EXPECT_TRUE(colorNear(readPixel(345, 210), kGreen));
    EXPECT_TRUE(colorNear(readPixel(145, 210), kBlack));

    kitetest::clearColor(0, 0, 0, 1);
    parent->setVisible(false);
    batch->visit();
    EXPECT_TRUE(child->isShouldBeHidden());
    EXPECT_TRUE(colorNear(readPixel(345, 210), kBlack));
    // Hiding the parent marks the child hidden, and the child's quad is zeroed so it draws
    // nothing.
    EXPECT_FLOAT_EQ(child->getQuad().tr.vertices.x, 0.0f);

    kitetest::clearColor(0, 0, 0, 1);
    parent->setVisible(true);
    // A child at opacity 0 adds nothing over the black, while the parent still draws red.
    child->setOpacity(0);
    batch->visit();
    EXPECT_TRUE(colorNear(readPixel(305, 210), kRed));
    EXPECT_TRUE(colorNear(readPixel(345, 210), kBlack));
}

TEST_F(SpriteBatchNodeTest, SpritesOutliveTheirBatch) {
    KTSpriteBatchNode* batch = new KTSpriteBatchNode();
    batch->initWithTexture(texture, 4);
    KTSprite* parent = red();
    KTSprite* child = green();
    parent->addChild(child);
    batch->addChild(parent);
    parent->retain();
    // Releasing the batch detaches the sprites, which then draw themselves outside it.
    batch->release();
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    EXPECT_EQ(child->getBatchNode(), nullptr);
    parent->setOpacity(10);
    child->setColor(ktColor3B{1, 2, 3});
    parent->setPosition(KTPoint(50, 50));
    // Both draw themselves again: two quads handed to the renderer, one draw of them.
    kite::ktFlushQuads();
    g_uNumberOfDraws = 0;
    parent->visit();
    // A batching renderer holds the two quads and draws them once; otherwise each sprite draws on
    // its own.
    EXPECT_EQ(kite::KTRenderer::getInstance()->getPendingQuads(),
              kite::KTRenderer::getInstance()->isBatching() ? 2u : 0u);
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, kite::KTRenderer::getInstance()->isBatching() ? 1u : 2u);
    parent->release();
}

TEST_F(SpriteBatchNodeTest, QuadsPlacedByIndexAreDrawnWithoutBeingChildren) {
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture, 2);
    KTSprite* tiles[3] = {red(), green(), red()};
    for (int i = 0; i < 3; ++i) {
        tiles[i]->setAnchorPoint(KTPointZero);
        tiles[i]->setPosition(KTPoint(float(i * 32), 0));
        // The quads are placed by index without adding the sprites as children. Three inserts grow
        // a capacity of 2 to at least 4.
        batch->insertQuadFromSprite(tiles[i], static_cast<unsigned int>(i));
    }
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3u);
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 4u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(tiles[1]->getAtlasIndex(), 1u);
    // Tile 2 sits at 2 × 32 = 64. The probe at x 40 lies in tile 1 (green) and x 70 in tile 2
    // (red).
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[2].bl.vertices.x, 64.0f);
    batch->visit();
    EXPECT_TRUE(colorNear(readPixel(40, 10), kGreen));
    EXPECT_TRUE(colorNear(readPixel(70, 10), kRed));
}

TEST_F(SpriteBatchNodeTest, RefusesWhatItCannotDraw) {
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture);
    // Neither a plain node nor a sprite on another texture is accepted, at the batch or under a
    // batched sprite.
    EXPECT_EQ(batch->getBlendFunc().src, kKTBlendOne); // PNGs are premultiplied
    batch->addChild(KTNode::create());
    batch->addChild(KTSprite::create()); // white texture
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    KTSprite* s = red();
    batch->addChild(s);
    s->addChild(KTSprite::create());
    s->addChild(KTNode::create());
    EXPECT_EQ(s->getChildrenCount(), 0u);
    EXPECT_TRUE(inStep(batch));

    EXPECT_EQ(KTSpriteBatchNode::create("missing.png"), nullptr);

    KTTexture2D* plain = new KTTexture2D();
    unsigned char px[4] = {255, 255, 255, 255};
    // A texture made from raw pixels is not treated as premultiplied, so the batch uses
    // source-alpha blending.
    plain->initWithData(px, kKTTexture2DPixelFormat_RGBA8888, 1, 1, KTSize(1, 1));
    KTSpriteBatchNode* plainBatch = KTSpriteBatchNode::createWithTexture(plain);
    plain->release();
    EXPECT_EQ(plainBatch->getBlendFunc().src, kKTBlendSrcAlpha);
    EXPECT_EQ(plainBatch->getBlendFunc().dst, kKTBlendOneMinusSrcAlpha);
}

TEST_F(SpriteBatchNodeTest, BatchedSpritesRefuseUndrawableSubtreesAndKeepOtherSpritesQuads) {
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture);
    KTSprite* a = red();
    KTSprite* b = green();
    batch->addChild(a);
    batch->addChild(b);

    // A sprite of the right texture carrying a plain node below it cannot be drawn from the atlas.
    KTSprite* carrier = red();
    // A sprite that carries a plain node cannot be drawn from the atlas, so it is refused as a
    // whole.
    carrier->addChild(KTNode::create());
    a->addChild(carrier);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(carrier->getBatchNode(), nullptr);
    EXPECT_TRUE(inStep(batch));

    // Removing a sprite that is not a child leaves it, and its quad, where they are.
    a->removeChild(b, true);
    EXPECT_EQ(b->getBatchNode(), batch);
    EXPECT_EQ(b->getAtlasIndex(), 1u);
    EXPECT_EQ(b->getParent(), batch);
    EXPECT_TRUE(inStep(batch));
    batch->visit();
    EXPECT_TRUE(inStep(batch));
}

TEST_F(SpriteBatchNodeTest, SetZOrderResortsLikeReorderChild) {
    // Children of a plain sprite: draw order.
    KTSprite* plain = red();
    KTSprite* a = green();
    KTSprite* b = green();
    plain->addChild(a, 1);
    plain->addChild(b, 2);
    plain->visit();
    // Outside a batch, the new z reorders the children at the next visit: a (3) ends up after b
    // (2).
    a->setZOrder(3);
    EXPECT_EQ(a->getZOrder(), 3);
    plain->visit();
    EXPECT_EQ(plain->getChildren()->objectAtIndex(0), b);
    EXPECT_EQ(plain->getChildren()->objectAtIndex(1), a);

    // Children of a batch and batched children of a batched sprite: atlas order.
    Batch* batch = Batch::make(texture);
    KTSprite* x = red();
    KTSprite* y = red();
    KTSprite* p = red();
    KTSprite* c1 = green();
    KTSprite* c2 = green();
    p->addChild(c1, 1);
    p->addChild(c2, 2);
    batch->addChild(p, 0);
    batch->addChild(x, 1);
    batch->addChild(y, 2);
    batch->visit();
    EXPECT_EQ(order({p, c1, c2, x, y}), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    x->setZOrder(3);
    c1->setZOrder(5);
    // setZOrder marks the batch just as reorderChild does. After the visit, x (3) follows y (2)
    // and c1 (5) follows c2 within p.
    EXPECT_TRUE(batch->reorderPending());
    batch->visit();
    EXPECT_EQ(order({p, c2, c1, y, x}), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(inStep(batch));
}

TEST_F(SpriteBatchNodeTest, MoreThan16384SpritesDrawThrough32BitIndices) {
    // Skipped where the atlas cannot grow past kMaxCapacity.
    if (KTTextureAtlas::maxCapacity() == KTTextureAtlas::kMaxCapacity)
        GTEST_SKIP() << "this GL offers no 32-bit indices";
    // Grows from a small capacity past what 16-bit indices address; only the last sprite is on
    // screen, so a wrapped index would draw another quad (or none) there.
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(texture, 29);
    ASSERT_NE(batch, nullptr);
    const unsigned int count = KTTextureAtlas::kMaxCapacity + 100;
    for (unsigned int i = 0; i + 1 < count; ++i) {
        KTSprite* s = red();
        // Sprites placed at (-100, -100) stay off screen. The last one covers 200..232 by
        // 100..132, so (215, 115) must be green and (5, 5) black.
        s->setPosition(KTPoint(-100, -100));
        batch->addChild(s);
    }
    KTSprite* last = green();
    last->setAnchorPoint(KTPointZero);
    last->setPosition(KTPoint(200, 100));
    batch->addChild(last);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), count);
    EXPECT_TRUE(batch->getTextureAtlas()->usesWideIndices());
    EXPECT_EQ(last->getAtlasIndex(), count - 1);

    g_uNumberOfDraws = 0;
    batch->visit();
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    EXPECT_TRUE(colorNear(readPixel(215, 115), kGreen));
    EXPECT_TRUE(colorNear(readPixel(5, 5), kBlack));

    // A creator asked for that many at once gives a batch too.
    EXPECT_NE(KTSpriteBatchNode::createWithTexture(texture, count), nullptr);
}
