/*
 * Checks grid effects: meshes sized from the window, with bounds-checked vertex and tile access,
 * plus the actions that move them. Each action installs a grid on its target node in
 * startWithTarget() and sets vertices or tiles in update(t) for t from 0 to 1. A grid whose reuse
 * count is set can be kept by the next action. Tests reach the grid through node->getGrid() and
 * compare current against original positions. isOff and same compare only x and y, and only six of
 * the eight corner coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "kitetest/DirectorGLTest.h"

#include "kite/actions/KTFadeOutTRTiles.h"
#include "kite/actions/KTGridAction.h"
#include "kite/actions/KTPageTurn3D.h"
#include "kite/actions/KTSplitCols.h"
#include "kite/actions/KTSplitRows.h"
#include "kite/actions/KTTurnOffTiles.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/effects/KTGrid3D.h"
#include "kite/effects/KTTiledGrid3D.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class GridTest : public kitetest::PooledDirectorGLTest {
protected:
    // A tile counts as off when bl, tr, br.x and tl.y are all zero; z and the other two
    // coordinates are not checked.
    static bool isOff(const ktQuad3& q) {
        return q.bl.x == 0 && q.bl.y == 0 && q.tr.x == 0 && q.tr.y == 0 && q.br.x == 0 &&
               q.tl.y == 0;
    }
    static bool same(const ktQuad3& a, const ktQuad3& b) {
        return a.bl.x == b.bl.x && a.bl.y == b.bl.y && a.tr.x == b.tr.x && a.tr.y == b.tr.y &&
               a.br.x == b.br.x && a.tl.y == b.tl.y;
    }
};

} // namespace

TEST_F(GridTest, MeshesHaveTheRightSizesIndicesAndTexture) {
    // A 960x640 window gives a 1024x1024 texture: 1024 is the next power of two above 960. The
    // content size is still 960.
    director->setWinSize(KTSize(960, 640));
    KTGrid3D* grid = KTGrid3D::create(KTSize(15, 10));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getTexture()->getPixelsWide(), 1024u);
    EXPECT_EQ(grid->getTexture()->getPixelsHigh(), 1024u);
    EXPECT_EQ(grid->getTexture()->getContentSizeInPixels().width, 960);
    // A 15x10 grid has (15 + 1) * (10 + 1) = 176 vertices.
    EXPECT_EQ(grid->getVertexCount(), 176u);
    const GLushort* idx = grid->getIndices();
    // Vertices are numbered column by column, 11 per column: (x, y) is x * 11 + y. Cell (0, 0) has
    // corners 0, 1, 11 and 12, giving two triangles.
    const GLushort cell0[6] = {0, 11, 1, 11, 12, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(idx[i], cell0[i]);
    // The step is 960 / 15 = 64, so vertex (15, 10) is the top-right corner at (960, 640).
    EXPECT_FLOAT_EQ(grid->getStep().x, 64);
    ktVertex3F v = grid->vertex(KTPoint(15, 10));
    EXPECT_FLOAT_EQ(v.x, 960);
    EXPECT_FLOAT_EQ(v.y, 640);
    // Outside the mesh: read as zero, never written.
    grid->setVertex(KTPoint(16, 0), ktVertex3F{1, 2, 3});
    grid->setVertex(KTPoint(-1, 0), ktVertex3F{1, 2, 3});
    EXPECT_EQ(grid->vertex(KTPoint(16, 0)).x, 0);

    KTTiledGrid3D* tiles = KTTiledGrid3D::create(KTSize(2, 2));
    ASSERT_NE(tiles, nullptr);
    // Tiles do not share corners: 2 * 2 tiles times 4 vertices gives 16. Each tile is 480x320, so
    // tile (1, 0) spans 480..960 by 0..320.
    EXPECT_EQ(tiles->getVertexCount(), 16u);
    ktQuad3 t = tiles->tile(KTPoint(1, 0)); // group 2
    EXPECT_FLOAT_EQ(t.bl.x, 480);
    EXPECT_FLOAT_EQ(t.bl.y, 0);
    EXPECT_FLOAT_EQ(t.tr.x, 960);
    EXPECT_FLOAT_EQ(t.tr.y, 320);
    // Column 2 is past a 2-wide tiled grid; the call must not write.
    tiles->setTile(KTPoint(2, 0), ktQuad3{});
}

TEST_F(GridTest, ReuseCopiesOnceAndDeactivationRestoresTheProjection) {
    KTGrid3D* grid = KTGrid3D::create(KTSize(2, 2));
    grid->setVertex(KTPoint(1, 1), ktVertex3F{5, 5, 5});
    // With a reuse count of 0, reuse() leaves the original vertices alone. After setReuseGrid(1),
    // one reuse() copies the moved vertex into the originals and brings the count back to 0.
    grid->reuse();
    EXPECT_NE(grid->originalVertex(KTPoint(1, 1)).x, 5);
    grid->setReuseGrid(1);
    grid->reuse();
    EXPECT_EQ(grid->originalVertex(KTPoint(1, 1)).x, 5);
    EXPECT_EQ(grid->getReuseGrid(), 0);

    mxGLMatrixMode(MX_GL_MODELVIEW);
    // A translation of 10 in x on the model-view; setActive(false) must undo it by re-applying the
    // 2D projection. Element 12 of the column-major matrix holds the x translation.
    mxGLTranslatef(10, 0, 0);
    grid->setActive(false);
    mxMat4 mv;
    mxGLGetMatrix(MX_GL_MODELVIEW, &mv);
    EXPECT_EQ(mv.mat[12], 0); // the 2D projection reset the model-view
}

TEST_F(GridTest, PageTurnAtStartKeepsTheRestMesh) {
    KTNode* node = KTNode::create();
    KTPageTurn3D* turn = KTPageTurn3D::create(1, KTSize(4, 3));
    turn->startWithTarget(node);
    // At t = 0 the page lies flat: every vertex keeps its rest x and y, with z lifted to 0.5. By t
    // = 0.7 the bottom-right corner (4, 0) has moved left.
    turn->update(0);
    KTGrid3D* grid = static_cast<KTGrid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isActive());
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 3; ++j) {
            const ktVertex3F v = grid->vertex(KTPoint(i, j));
            const ktVertex3F o = grid->originalVertex(KTPoint(i, j));
            EXPECT_NEAR(v.x, o.x, 1e-3);
            EXPECT_NEAR(v.y, o.y, 1e-3);
            EXPECT_FLOAT_EQ(v.z, 0.5f);
        }
    turn->update(0.7f);
    EXPECT_LT(grid->vertex(KTPoint(4, 0)).x, grid->originalVertex(KTPoint(4, 0)).x);
}

TEST_F(GridTest, TileFadesFollowTheirTests) {
    KTNode* node = KTNode::create();
    KTFadeOutTRTiles* tr = KTFadeOutTRTiles::create(1, KTSize(4, 4));
    tr->startWithTarget(node);
    // Halfway through, the bottom-left tile is off, tile (2, 2) is untouched and tile (1, 2) has
    // shrunk inwards. testFunc is pinned to 0.75 to the sixth power, about 0.178.
    tr->update(0.5f);
    auto* grid = static_cast<KTTiledGrid3D*>(node->getGrid());
    EXPECT_TRUE(isOff(grid->tile(KTPoint(0, 0))));
    EXPECT_TRUE(same(grid->tile(KTPoint(2, 2)), grid->originalTile(KTPoint(2, 2))));
    const ktQuad3 shrunk = grid->tile(KTPoint(1, 2));
    const ktQuad3 rest = grid->originalTile(KTPoint(1, 2));
    EXPECT_GT(shrunk.bl.x, rest.bl.x);
    EXPECT_LT(shrunk.tr.y, rest.tr.y);
    EXPECT_NEAR(tr->testFunc(KTSize(1, 2), 0.5f), std::pow(0.75, 6), 1e-6);

    KTFadeOutBLTiles* bl = KTFadeOutBLTiles::create(1, KTSize(4, 4));
    // Starting a new action on the same node replaces its grid, so the pointer is fetched again.
    // At t = 0 every tile is at rest.
    bl->startWithTarget(node);
    bl->update(0);
    grid = static_cast<KTTiledGrid3D*>(node->getGrid());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(same(grid->tile(KTPoint(i, j)), grid->originalTile(KTPoint(i, j))));

    KTFadeOutUpTiles* up = KTFadeOutUpTiles::create(1, KTSize(4, 4));
    up->startWithTarget(node);
    up->update(0.5f); // n.rows = 2: row 0 off, row 1 shrinks in y only, rows 2-3 on
    grid = static_cast<KTTiledGrid3D*>(node->getGrid());
    EXPECT_TRUE(isOff(grid->tile(KTPoint(3, 0))));
    const ktQuad3 row1 = grid->tile(KTPoint(3, 1));
    EXPECT_EQ(row1.bl.x, grid->originalTile(KTPoint(3, 1)).bl.x);
    EXPECT_GT(row1.bl.y, grid->originalTile(KTPoint(3, 1)).bl.y);
    // With a tolerance of 0, the downward fade must give exactly 1 for tile (0, 0) at t = 0.5.
    EXPECT_NEAR(KTFadeOutDownTiles::create(1, KTSize(4, 4))->testFunc(KTSize(0, 0), 0.5f), 1, 0);
}

TEST_F(GridTest, TurnOffTilesIsRepeatableAndEndsWithEveryTileOff) {
    KTNode* a = KTNode::create();
    KTNode* b = KTNode::create();
    // Two actions of the same size and default seed must give the same order. The 24 entries must
    // be 24 distinct values, one per tile of the 6x4 grid.
    KTTurnOffTiles* first = KTTurnOffTiles::create(1, KTSize(6, 4));
    KTTurnOffTiles* second = KTTurnOffTiles::create(1, KTSize(6, 4));
    first->startWithTarget(a);
    second->startWithTarget(b);
    ASSERT_EQ(first->getTilesCount(), 24u);
    std::set<unsigned int> seen;
    for (unsigned int i = 0; i < 24; ++i) {
        EXPECT_EQ(first->getTilesOrder()[i], second->getTilesOrder()[i]);
        seen.insert(first->getTilesOrder()[i]);
    }
    EXPECT_EQ(seen.size(), 24u);
    // At t = 1 every tile is off.
    first->update(1);
    auto* grid = static_cast<KTTiledGrid3D*>(a->getGrid());
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(isOff(grid->tile(KTPoint(i, j))));
}

TEST_F(GridTest, TurnOffTilesShufflesByItsSeedAndLeavesTheProcessRandomNumbersAlone) {
    // Builds a 6x4 action with the given seed, starts it and copies out its 24-entry order.
    auto order = [](unsigned int seed) {
        KTTurnOffTiles* action = KTTurnOffTiles::create(1, KTSize(6, 4), seed);
        action->startWithTarget(KTNode::create());
        return std::vector<unsigned int>(action->getTilesOrder(), action->getTilesOrder() + 24);
    };
    // The process's stream goes on exactly as it would have without the action.
    std::srand(77);
    const int expected[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(77);
    const int first = std::rand();
    const std::vector<unsigned int> seven = order(7);
    const int second = std::rand();
    order(0xffffffffu);
    const int third = std::rand();
    EXPECT_EQ(first, expected[0]);
    EXPECT_EQ(second, expected[1]);
    EXPECT_EQ(third, expected[2]);

    // The same seed gives the same order whatever the process drew before; another seed
    // another order; without a seed each action draws a new one.
    std::srand(5);
    EXPECT_EQ(order(7), seven);
    EXPECT_NE(order(8), seven);
    EXPECT_NE(order(0xffffffffu), order(0xffffffffu));
}

TEST_F(GridTest, SplitsSlideRowsAndColumnsAlternately) {
    director->setWinSize(KTSize(960, 640));
    KTNode* node = KTNode::create();
    // Split rows use one column and 3 rows. At t = 0.5 row 0 moves half the 960 width left (-480),
    // row 1 right (+480) and row 2 left again.
    KTSplitRows* rows = KTSplitRows::create(1, 3);
    EXPECT_EQ(rows->getGridSize().width, 1);
    rows->startWithTarget(node);
    rows->update(0.5f);
    auto* grid = static_cast<KTTiledGrid3D*>(node->getGrid());
    EXPECT_FLOAT_EQ(grid->tile(KTPoint(0, 0)).bl.x, -480);
    EXPECT_FLOAT_EQ(grid->tile(KTPoint(0, 1)).bl.x, 480);
    EXPECT_FLOAT_EQ(grid->tile(KTPoint(0, 2)).bl.x, -480);

    KTSplitCols* cols = KTSplitCols::create(1, 2);
    cols->startWithTarget(node);
    // Two columns at t = 1 move the full 640 height: column 0 down, column 1 up.
    cols->update(1);
    grid = static_cast<KTTiledGrid3D*>(node->getGrid());
    EXPECT_FLOAT_EQ(grid->tile(KTPoint(0, 0)).bl.y, -640);
    EXPECT_FLOAT_EQ(grid->tile(KTPoint(1, 0)).bl.y, 640);

    // Copies keep the class and the counts.
    KTSplitRows* copy = static_cast<KTSplitRows*>(rows->copy());
    EXPECT_EQ(copy->getGridSize().height, 3);
    copy->release();
}

TEST_F(GridTest, ReusedGridOfAnotherSizeIsKeptAndNeverOverrun) {
    KTNode* node = KTNode::create();
    KTFadeOutTRTiles* small = KTFadeOutTRTiles::create(1, KTSize(2, 2));
    small->startWithTarget(node);
    KTGridBase* grid = node->getGrid();
    // A reuse count of 1 lets the next action keep this grid.
    grid->setReuseGrid(1);

    // Same size and active: reused, not replaced.
    KTFadeOutTRTiles* again = KTFadeOutTRTiles::create(1, KTSize(2, 2));
    // Same size on an active grid: the grid is kept and its reuse count is used up.
    again->startWithTarget(node);
    EXPECT_EQ(node->getGrid(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 0);

    // A bigger action on the kept 2x2 grid writes only inside it (the sanitizer watches).
    grid->setReuseGrid(1);
    // An 8x8 action on the kept 2x2 grid must write only inside it. The test passes if nothing
    // outside is touched.
    KTTurnOffTiles* big = KTTurnOffTiles::create(1, KTSize(8, 8));
    big->startWithTarget(node);
    EXPECT_EQ(node->getGrid(), grid);
    big->update(0.5f);
    big->update(1);
    KTFadeOutTRTiles* bigFade = KTFadeOutTRTiles::create(1, KTSize(8, 8));
    bigFade->startWithTarget(node);
    bigFade->update(0.3f);
}

TEST_F(GridTest, NodeDrawsThroughTheGrabberAndNormallyAfterStopGrid) {
    KTLayerColor* layer = KTLayerColor::create(kRed, 400, 240);
    layer->setPosition(KTPoint(100, 100));
    KTTurnOffTiles* off = KTTurnOffTiles::create(1, KTSize(4, 4));
    off->startWithTarget(layer);
    // The 400x240 layer at (100, 100) covers x from 100 upwards, so (150, 150) is red and (90,
    // 150) is left of it. Framebuffer 0 is bound afterwards, meaning the grabber was unbound after
    // capturing.
    off->update(0); // every tile on: the grid draws the captured layer in place
    layer->visit();
    EXPECT_TRUE(colorNear(readPixel(150, 150), kRed));
    EXPECT_TRUE(colorNear(readPixel(90, 150), kBlack));
    GLint fbo = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(fbo, 0);

    off->update(1); // every tile off
    kitetest::clearColor(0, 0, 0, 1);
    layer->visit();
    EXPECT_TRUE(colorNear(readPixel(150, 150), kBlack));

    KTStopGrid* stop = KTStopGrid::create();
    // StopGrid deactivates the grid, and the layer then draws directly again.
    stop->startWithTarget(layer);
    EXPECT_FALSE(layer->getGrid()->isActive());
    kitetest::clearColor(0, 0, 0, 1);
    layer->visit();
    EXPECT_TRUE(colorNear(readPixel(150, 150), kRed));
}

TEST_F(GridTest, NoGridWhenTheTextureCannotBeMade) {
    // A 100000-pixel-wide window makes the grid texture impossible to create. create() returns
    // null, the action leaves the node without a grid, and update() and visit() must still run.
    director->setWinSize(KTSize(100000, 100));
    EXPECT_EQ(KTGrid3D::create(KTSize(2, 2)), nullptr);
    KTNode* node = KTNode::create();
    KTFadeOutTRTiles* fade = KTFadeOutTRTiles::create(1, KTSize(4, 4));
    fade->startWithTarget(node);
    EXPECT_EQ(node->getGrid(), nullptr);
    fade->update(0.5f); // nothing to move, nothing breaks
    node->visit();
}
