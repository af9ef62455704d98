// The run's background layers, deck sprites and the sprite release pool, over the generated
// bundle on the offscreen context.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BackgroundTestSupport.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/DeckSprite.h"
#include "Classes/run/MapBgNode.h"
#include "Classes/run/Role.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/SoundSettings.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kitetest/LogCapture.h"

#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;

namespace {

// The map's side of the background: a world node, the layer list and a camera the test moves.
struct TestHost : MapBgHost {
    // MapBgTheme builds and swaps layers under this node: after addLayers the world's child count
    // equals the layer count, and after a theme change every layer's parent is still this node.
    KTNode* getBgParent() override { return world; }
    // Returned by reference so the theme code fills and replaces the fixture's own list; the tests
    // read host.layers straight after addLayers and changeTheme.
    std::vector<MapBgNode*>& getBgLayers() override { return layers; }
    // The camera the theme code reads when it rebuilds layers; after a change made with the origin
    // at x 3000, the road is expected to be seamless at that same origin.
    KTPoint getBgViewOrigin() override { return origin; }
    // The node the theme change hangs its timed steps on; a change to -1 is expected to leave no
    // running action on it.
    KTNode* getBgActionNode() override { return world; }
    // Counted so a test can check a change ends exactly once; one changeTheme plus enough frames
    // is expected to bring this to 1.
    void onThemeChangeEnded() override { ++ended; }

    // Stays null until SetUp copies in the fixture's world node, so the host must not be used
    // before SetUp.
    KTNode* world = nullptr;
    std::vector<MapBgNode*> layers;
    KTPoint origin;
    int ended = 0;
};

// Builds layers straight from the rank's image tables on the offscreen GL context and drives them
// with a camera the test moves by hand, with no map object involved.
class BackgroundTest : public bgtest::BackgroundGLTest {
protected:
    // The base SetUp runs first because it creates the world node that the host is then pointed
    // at.
    void SetUp() override {
        BackgroundGLTest::SetUp();
        host.world = world;
    }
    // Looked up on each call, so it always reflects the data the current fixture loaded.
    RankDomain* rank() { return DataCenter::getInstance()->getCurRankData(); }

    // A layer of a row at the host's camera, on the world node.
    MapBgNode* layerOf(MapImageInfo* info) {
        // The layer is built at the host's current origin, so tests set host.origin before calling
        // this; the height of 50 is only the content size passed in.
        MapBgNode* layer = MapBgNode::create(KTSize(bgtest::kViewWidth, 50), info, host.origin);
        // MapBgNode::create can return null (a null info does), so the layer is added only when it
        // exists and callers assert on the result.
        if (layer)
            world->addChild(layer, info->zOrder);
        return layer;
    }
    // Moves the camera by dx for n frames, updating the layers after each move.
    void run(const std::vector<MapBgNode*>& layers, float dx, int n,
             const std::function<void()>& check = nullptr) {
        // A plain loop with a fixed 1/60 s per update and no drawing; tests that need pixels call
        // frame() themselves.
        for (int i = 0; i < n; ++i) {
            // The camera moves before the layers update, so each check sees layers already placed
            // for the new origin.
            host.origin.x += dx;
            for (MapBgNode* layer : layers)
                layer->updateWithCamera(host.origin, 1.0f / 60);
            // The check runs after every frame, so a seam or spacing fault is reported at the
            // frame it appears instead of only at the end.
            if (check)
                check();
        }
    }

    TestHost host;
};

// fileNameOf keeps everything after the last slash: a bare name comes back unchanged, and a path
// ending in a slash or an empty path gives an empty name.
TEST(DeckSpriteName, IsTheLastPathElement) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"images/Scene/MainGame/map/0_road_start.png", "0_road_start.png"},
        {"0_sun.png", "0_sun.png"},
        {"images/Scene/MainGame/map/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeckSprite::fileNameOf(c.path), c.name) << c.path;
}

// The logged text is captured and thrown away, so the expected error about the missing picture
// does not reach the test output.
TEST_F(BackgroundTest, DeckSpriteKeepsItsFileNameAndRefusesAMissingPicture) {
    DeckSprite* deck = DeckSprite::create("images/Scene/MainGame/map/0_road_start.png");
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->fileName, "0_road_start.png");
    EXPECT_GT(deck->getContentSize().width, 0);
    kitetest::captureLog();
    // A missing file makes create return null instead of a sprite with an empty or error picture.
    EXPECT_EQ(DeckSprite::create("images/Scene/MainGame/map/no_such_picture.png"), nullptr);
    kitetest::capturedLog();
}

// Counts here: create leaves one autoreleased reference, addChild adds one and the two retains add
// two more, so before is four; releaseSprite should leave two.
TEST_F(BackgroundTest, PoolRemovesTheSpriteAndDropsTheListsReference) {
    KTSprite* decoration = KTSprite::create("images/Scene/MainGame/map/0_sun.png");
    ASSERT_NE(decoration, nullptr);
    world->addChild(decoration);
    decoration->retain(); // the map's decoration list
    decoration->retain(); // someone else still holding it
    unsigned int before = decoration->retainCount();
    // The pool takes the sprite off its parent and gives up the list's reference in the same call.
    ProSpritePool::getInstance()->releaseSprite(decoration);
    EXPECT_EQ(decoration->getParent(), nullptr);
    EXPECT_EQ(world->getChildrenCount(), 0u);
    // The parent's reference and the list's are gone; only the other holder's is left.
    EXPECT_EQ(decoration->retainCount(), before - 2);
    // Drops the extra holder's reference so the sprite is left only to the autorelease pool.
    decoration->release();
    // A null sprite has to be accepted without effect.
    ProSpritePool::getInstance()->releaseSprite(nullptr);
}

// An origin of (1000, 40): the layer goes to x = -1000 * scrollFactor, while y is the row's baseY
// whatever the camera's y is.
TEST_F(BackgroundTest, LayerStartsAtTheScrolledOriginWithItsStripAndRows) {
    host.origin = KTPoint(1000, 40);
    MapImageInfo* road = rank()->getMapImageInfo(0, 1);
    ASSERT_NE(road, nullptr);
    MapBgNode* layer = layerOf(road);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -1000 * road->scrollFactor);
    EXPECT_FLOAT_EQ(layer->getPositionY(), road->baseY);
    EXPECT_EQ(layer->getKind(), 1);
    ASSERT_TRUE(layer->strip);
    // A fresh strip's ring starts at slot 0 and ends at its last sprite.
    EXPECT_EQ(layer->strip->first, 0);
    EXPECT_EQ(layer->strip->last, static_cast<int>(layer->strip->sprites.size()) - 1);
    // The strip covers its length from the scrolled origin (at least the view and one picture
    // more), no more pictures than that takes.
    float width = layer->strip->sprites[0]->getContentSize().width * road->scale;
    // For example, a 256-wide picture at scale 1, a view 800 wide and a fillWidth under 1056 give
    // a length of 1056 and ceil(1056 / 256) = 5 sprites.
    float length = std::max<float>(road->fillWidth, bgtest::kViewWidth + width);
    EXPECT_EQ(layer->strip->sprites.size(), static_cast<size_t>(std::ceil(length / width)));
    EXPECT_TRUE(bgtest::seamless(layer, host.origin));
    EXPECT_EQ(layer->deckRows.size(), road->decks.size());
    // A null row is refused with a null layer, not with an empty one.
    EXPECT_EQ(MapBgNode::create(KTSize(800, 50), nullptr, host.origin), nullptr);
}

// Something else strips the layer's children first; deleteDeckRows must then still clear its rows
// without touching the pictures that are gone.
TEST_F(BackgroundTest, RowsOutliveTheirPicturesBeingRemovedByOthers) {
    MapBgNode* layer = layerOf(rank()->getMapImageInfo(0, 1));
    layer->removeAllChildrenWithCleanup(true);
    layer->deleteDeckRows();
    EXPECT_TRUE(layer->deckRows.empty());
    world->removeChild(layer, true);
    // Popping and pushing the autorelease pool frees whatever the removal left pending now, inside
    // this test, instead of in a later one.
    kite::KTPoolManager::sharedPoolManager()->pop();
    kite::KTPoolManager::sharedPoolManager()->push();
}

// Only gapless rows that scroll and are not the special kind are checked, since only these must
// join picture to picture; each theme from 0 to 3 is tried.
TEST_F(BackgroundTest, GaplessStripsStaySeamlessBothWaysOnEveryTheme) {
    for (int mapType = 0; mapType <= 3; ++mapType) {
        auto rows = rank()->mapImageInfos.find(mapType);
        ASSERT_NE(rows, rank()->mapImageInfos.end()) << "map type " << mapType;
        std::vector<MapBgNode*> layers;
        host.origin = KTPoint(0, 0);
        for (MapImageInfo* info : rows->second)
            if (info->gapMin == 0 && info->gapMax == 0 && info->kind != 2 && info->scrollFactor > 0)
                layers.push_back(layerOf(info));
        // The sky theme has no gapless row that scrolls.
        if (mapType == 3) {
            EXPECT_TRUE(layers.empty());
            continue;
        }
        // Every theme but the sky must have at least one such row, or the check would pass without
        // testing anything.
        ASSERT_FALSE(layers.empty()) << "map type " << mapType;
        auto check = [&] {
            for (MapBgNode* layer : layers)
                ASSERT_TRUE(bgtest::seamless(layer, host.origin)) << "map type " << mapType;
        };
        // Forward at a fast run's speed, then a long way back, then forward again.
        // The map's start puts the camera 200 behind where the layers were built; then forward
        // at a fast run's speed, a long way back, and far enough for the slowest layers to turn.
        run(layers, -200.0f, 1, check);
        // 1500 frames of 13.37 take the camera about 20055 forward.
        run(layers, 13.37f, 1500, check);
        // 1200 frames of -9.1 bring it about 10920 back, so the ring recycles from the left side
        // too.
        run(layers, -9.1f, 1200, check);
        // 500 frames of 250.5 go about 125250 further, far enough for even slow layers to wrap
        // their rings.
        run(layers, 250.5f, 500, check);
        for (MapBgNode* layer : layers)
            world->removeChild(layer, true);
    }
}

// The clear colour is magenta, so any screen pixel the road fails to cover shows as magenta on the
// sampled row.
TEST_F(BackgroundTest, RoadShowsNoGapOnScreenAtAnyJoin) {
    kitetest::clearColor(1, 0, 1, 1);
    MapImageInfo* road = rank()->getMapImageInfo(0, 1);
    MapBgNode* layer = layerOf(road);
    // The row is read at 60% of the picture's height, which lies inside the road's pictures.
    float height = layer->strip->sprites[0]->getContentSize().height;
    // Fractional camera positions put the joins between pixels.
    for (float step : {7.31f, 11.83f, 3.07f}) {
        // Each pass adds 200 steps to the camera: about 1462, 2366 and 614 more, each leaving a
        // fractional origin.
        run({layer}, step, 200);
        frame();
        std::vector<ktColor4B> line =
            kitetest::readPixels(0, static_cast<int>(height * 0.6f), 800, 1);
        int holes = 0;
        for (const ktColor4B& c : line)
            holes += (c.r > 240 && c.g < 20 && c.b > 240) ? 1 : 0;
        EXPECT_EQ(holes, 0) << "step " << step << " origin " << host.origin.x;
    }
}

// Two kinds of rows are watched together: a strip with gaps between its pictures and a deck row of
// cars on a copy of the road's row.
TEST_F(BackgroundTest, GappedStripsAndDeckRowsKeepTheirSpacingAndReachTheView) {
    MapImageInfo* clouds = nullptr;
    // The loop keeps the last row of theme 0 that has several pictures and a positive gapMax.
    for (MapImageInfo* info : rank()->mapImageInfos[0])
        if (info->images.size() > 1 && info->gapMax > 0)
            clouds = info;
    ASSERT_NE(clouds, nullptr);
    MapBgNode* strip = layerOf(clouds);
    // The cars row (no scenery animation, so nothing drifts) on a road-speed layer.
    MapImageInfo cars = *rank()->getMapImageInfo(0, 1);
    cars.images = {"0_roaddown.png"};
    cars.decks = {DataCenter::getInstance()->getDeckImageInfo(2)};
    ASSERT_NE(cars.decks[0], nullptr);
    MapBgNode* decks = layerOf(&cars);
    const DeckImageInfo& deckInfo = *cars.decks[0];
    auto check = [&] {
        const MapBgDomain& s = *strip->strip;
        int n = static_cast<int>(s.sprites.size());
        // The ring starts at first and wraps with the modulo; with n = 4 and first = 3 the pairs
        // are slots 3-0, 0-1 and 1-2.
        for (int k = 0; k + 1 < n; ++k) {
            float gap = s.sprites[(s.first + k + 1) % n]->getPositionX() -
                        bgtest::rightOf(s.sprites[(s.first + k) % n]);
            ASSERT_GE(gap, clouds->gapMin - 0.01f);
            // Gaps are allowed up to twice gapMax, not just gapMax, with a 0.01 slack for
            // rounding.
            ASSERT_LE(gap, 2 * clouds->gapMax + 0.01f);
        }
        const MapDeckDomain& row = *decks->deckRows[0];
        int m = static_cast<int>(row.decks.size());
        for (int k = 0; k + 1 < m; ++k) {
            DeckSprite* a = row.decks[(row.first + k) % m];
            DeckSprite* b = row.decks[(row.first + k + 1) % m];
            float gap = b->getPositionX() - bgtest::rightOf(a);
            ASSERT_GE(gap, deckInfo.gapMin - 0.01f);
            ASSERT_LE(gap, 2 * deckInfo.gapMax + 0.01f);
            // Z order is zBase minus the picture's height on the layer, so a deck placed lower is
            // drawn in front of a higher one.
            ASSERT_EQ(b->getZOrder(), deckInfo.zBase - static_cast<int>(b->getPositionY()));
        }
        // The last deck in the ring must always reach the view's right edge, so the row never
        // opens an empty stretch on screen.
        ASSERT_GE(bgtest::rightOf(row.decks[row.last]), host.origin.x + bgtest::kViewWidth);
    };
    run({strip, decks}, 17.0f, 2000, check);
}

// A strip and a deck row with one picture each keep their textures through 30000 units of
// scrolling, while a three-picture strip beside them is expected to show all three.
TEST_F(BackgroundTest, SinglePictureRowsNeverSwapTextures) {
    // A one-picture strip and a one-picture deck row, beside a many-picture strip that does swap.
    MapImageInfo one = *rank()->getMapImageInfo(0, 1);
    one.images = {"0_roaddown.png"};
    one.decks = {DataCenter::getInstance()->getDeckImageInfo(0)};
    // Deck info 0 must have a single picture for this test to mean anything.
    ASSERT_EQ(one.decks[0]->images.size(), 1u);
    MapImageInfo many = one;
    many.images = {"0_house1.png", "0_house2.png", "0_house3.png"};
    many.decks.clear();
    MapBgNode* single = layerOf(&one);
    MapBgNode* several = layerOf(&many);
    KTTexture2D* stripTexture = single->strip->sprites[0]->getTexture();
    KTTexture2D* deckTexture = single->deckRows[0]->decks[0]->getTexture();
    std::set<KTTexture2D*> seen;
    run({single, several}, 25.0f, 1200, [&] {
        for (KTSprite* s : single->strip->sprites)
            ASSERT_EQ(s->getTexture(), stripTexture);
        for (DeckSprite* d : single->deckRows[0]->decks) {
            ASSERT_EQ(d->getTexture(), deckTexture);
            // The single picture of deck info 0 is expected to be 0_ad.png.
            ASSERT_EQ(d->fileName, "0_ad.png");
        }
        for (KTSprite* s : several->strip->sprites)
            seen.insert(s->getTexture());
    });
    EXPECT_EQ(seen.size(), 3u);
}

// With reflectionOpacity set, each strip picture carries a child under the reflection tag, flipped
// in y, at that opacity and anchored at its top so it hangs below the picture.
TEST_F(BackgroundTest, RecycledPicturesTakeTheirReflection) {
    MapImageInfo info = *rank()->getMapImageInfo(0, 1);
    info.images = {"0_house1.png", "0_house2.png"};
    info.reflectionOpacity = 80;
    info.decks.clear();
    MapBgNode* layer = layerOf(&info);
    for (KTSprite* s : layer->strip->sprites) {
        auto* reflection = static_cast<KTSprite*>(s->getChildByTag(kMapBgTagReflection));
        ASSERT_NE(reflection, nullptr);
        EXPECT_TRUE(reflection->isFlipY());
        EXPECT_EQ(reflection->getOpacity(), 80);
        EXPECT_FLOAT_EQ(reflection->getAnchorPoint().y, 1.0f);
    }
    // After recycling the reflection must show the same texture as its picture, so swapping the
    // picture's texture has to update the child too.
    run({layer}, 30.0f, 300, [&] {
        for (KTSprite* s : layer->strip->sprites)
            ASSERT_EQ(static_cast<KTSprite*>(s->getChildByTag(kMapBgTagReflection))->getTexture(),
                      s->getTexture());
    });
}

// The layer is still built: the missing strip picture and the missing deck picture are shown with
// the error picture, both names are logged, and the deck keeps the name it was asked for.
TEST_F(BackgroundTest, MissingPicturesShowTheErrorPictureAndAreLogged) {
    DeckImageInfo deck;
    deck.images = {"no_such_deck.png"};
    deck.gapMin = deck.gapMax = 20;
    deck.fillWidth = 900;
    MapImageInfo info = *rank()->getMapImageInfo(0, 1);
    info.images = {"no_such_strip.png", "0_roaddown.png"};
    info.decks = {&deck};
    kitetest::captureLog();
    MapBgNode* layer = layerOf(&info);
    run({layer}, 40.0f, 100);
    std::string log = kitetest::capturedLog();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->strip->sprites.empty());
    ASSERT_FALSE(layer->deckRows[0]->decks.empty());
    EXPECT_EQ(layer->deckRows[0]->decks[0]->fileName, "no_such_deck.png");
    EXPECT_NE(log.find("no_such_strip.png"), std::string::npos);
    EXPECT_NE(log.find("no_such_deck.png"), std::string::npos);
}

// A row whose only picture is the child picture: it stands once, the other slots stay empty,
// and recycling always finishes.
TEST_F(BackgroundTest, ChildPictureStandsOnceAndARowOfOnlyItDoesNotLoop) {
    DeckImageInfo onlyChild;
    onlyChild.images = {kMapBgChildPicture};
    onlyChild.gapMin = 0;
    onlyChild.gapMax = 10;
    onlyChild.fillWidth = 1500;
    onlyChild.zBase = 500;
    MapImageInfo info = *rank()->getMapImageInfo(0, 1);
    info.decks = {&onlyChild, DataCenter::getInstance()->getDeckImageInfo(1)};
    MapBgNode* layer = layerOf(&info);
    ASSERT_EQ(layer->deckRows.size(), 2u);
    auto children = [&](const MapDeckDomain& row) {
        int n = 0;
        for (DeckSprite* d : row.decks)
            n += (d->isVisible() && d->fileName == kMapBgChildPicture) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(children(*layer->deckRows[0]), 1);
    EXPECT_GT(layer->deckRows[0]->decks.size(), 1u);
    int shown = 0;
    // 3000 frames of 15 move the camera 45000, so the child leaves the view and must come back
    // without recycling looping forever.
    run({layer}, 15.0f, 3000, [&] {
        for (auto& row : layer->deckRows) {
            int n = children(*row);
            ASSERT_LE(n, 1);
            ASSERT_EQ(row->hasChild, n == 1);
        }
        shown += children(*layer->deckRows[0]);
    });
    // The child comes back after it leaves.
    EXPECT_GT(shown, 0);
}

// Each case names a picture and the actions and children animateScenery should give it; the people
// sheets are loaded first because the frame animations read frames from the cache.
TEST_F(BackgroundTest, SceneryAnimationsFollowThePictureAndStopOnRecycle) {
    ResourceUtil* res = ResourceUtil::getInstance();
    for (const char* sheet :
         {"images/Plist/people/plane.plist", "images/Plist/people/taiyang.plist",
          "images/Plist/people/02.plist", "images/Plist/people/xiaohai.plist"})
        res->addSpriteFrames(sheet);
    MapImageInfo info = *rank()->getMapImageInfo(0, 1);
    info.decks.clear();
    MapBgNode* layer = layerOf(&info);
    KTActionManager* actions = director->getActionManager();
    struct Case {
        const char* picture;
        bool frames, bob, drift;
        unsigned int children;
    } cases[] = {
        {"3_mfcloud_plane.png", true, true, true, 0}, {"0_sun.png", true, false, false, 0},
        {"0_p2.png", true, false, false, 0},          {"2_cat.png", false, true, true, 0},
        {"0_p_xiaohai.png", true, true, true, 0},     {"1_boat.png", false, false, false, 10},
        {"0_car1.png", false, false, false, 0},
    };
    for (const Case& c : cases) {
        DeckSprite* deck = DeckSprite::create((std::string(kMapBgFolder) + c.picture).c_str());
        ASSERT_NE(deck, nullptr) << c.picture;
        layer->addChild(deck);
        // A fresh row per case, so hasChild is false before each picture is animated.
        MapDeckDomain row;
        layer->animateScenery(deck, &row);
        EXPECT_EQ(actions->getActionByTag(kMapBgTagFrames, deck) != nullptr, c.frames) << c.picture;
        EXPECT_EQ(actions->getActionByTag(kMapBgTagBob, deck) != nullptr, c.bob) << c.picture;
        EXPECT_EQ(actions->getActionByTag(kMapBgTagDrift, deck) != nullptr, c.drift) << c.picture;
        EXPECT_EQ(deck->getChildrenCount(), c.children) << c.picture;
        EXPECT_EQ(row.hasChild, std::string(c.picture) == kMapBgChildPicture);
        if (c.children) {
            // A boat carries 10 passengers at x = 30 * index + 162 and y 96; the tenth, at index
            // 9, sits at 30 * 9 + 162 = 432.
            auto* passenger = static_cast<DeckSprite*>(deck->getChildren()->objectAtIndex(9));
            EXPECT_FLOAT_EQ(passenger->getPositionX(), 30 * 9 + 162);
            EXPECT_FLOAT_EQ(passenger->getPositionY(), 96);
            const auto& people = mapBgPeoplePictures();
            EXPECT_NE(std::find(people.begin(), people.end(), passenger->fileName), people.end());
        }
        // A second child on the same row is left still.
        if (row.hasChild) {
            DeckSprite* other =
                DeckSprite::create((std::string(kMapBgFolder) + kMapBgChildPicture).c_str());
            layer->addChild(other);
            layer->animateScenery(other, &row);
            EXPECT_EQ(actions->numberOfRunningActionsInTarget(other), 0u);
        }
        // Removing with cleanup also stops the actions this case started.
        layer->removeChild(deck, true);
    }

    // A recycled boat loses its passengers and a recycled plane its motions.
    DeckImageInfo boats;
    // Boats and planes alternate as decks come round, so a slot that held a boat can be reused for
    // a plane and the other way round.
    boats.images = {"1_boat.png", "3_mfcloud_plane.png"};
    boats.gapMin = boats.gapMax = 50;
    boats.fillWidth = 1600;
    info.decks = {&boats};
    MapBgNode* boatLayer = layerOf(&info);
    run({boatLayer}, 20.0f, 400, [&] {
        for (DeckSprite* d : boatLayer->deckRows[0]->decks) {
            bool boat = d->fileName == "1_boat.png";
            // A recycled deck must carry passengers only while it is a boat and drift only while
            // it is a plane.
            ASSERT_EQ(d->getChildrenCount(), boat ? 10u : 0u);
            ASSERT_EQ(actions->getActionByTag(kMapBgTagDrift, d) != nullptr, !boat);
        }
    });
}

// Lights come in bursts of 15 every 0.5 s of shown time; 0.49 s gives none, 0.02 s more crosses
// 0.5 and gives 15, and one more second crosses 1.0 and 1.5 for 45.
TEST_F(BackgroundTest, SpecialLayerMakesLightsOnlyWhileShown) {
    ResourceUtil::getInstance()->addSpriteFrames("images/Plist/bossbglight.plist");
    MapBgNode* special = layerOf(rank()->getMapImageInfo(0, 2));
    ASSERT_EQ(special->getKind(), 2);
    unsigned int base = special->getChildrenCount();
    special->isHidden = true;
    // While hidden the special layer adds nothing and stays at x 0 however the camera moves.
    run({special}, 10.0f, 60);
    EXPECT_EQ(special->getChildrenCount(), base);
    EXPECT_FLOAT_EQ(special->getPositionX(), 0);
    special->isHidden = false;
    special->updateWithCamera(host.origin, 0.49f);
    EXPECT_EQ(special->getChildrenCount(), base);
    special->updateWithCamera(host.origin, 0.02f);
    EXPECT_EQ(special->getChildrenCount(), base + 15);
    // A long frame makes every burst it covers.
    special->updateWithCamera(host.origin, 1.0f);
    EXPECT_EQ(special->getChildrenCount(), base + 45);
    auto* light = static_cast<KTSprite*>(special->getChildren()->lastObject());
    // Each new light starts between x 1200 and 1400 with a centred anchor.
    EXPECT_GE(light->getPositionX(), 1200);
    EXPECT_LE(light->getPositionX(), 1400);
    EXPECT_FLOAT_EQ(light->getAnchorPoint().y, 0.5f);
    // They fly off and remove themselves within 0.9 s.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(special->getChildrenCount(), base);
}

// With the frame cache emptied, a two-second step that would cover several bursts adds no light,
// and the missing sheet is named in the log once: find and rfind meet at the same place.
TEST_F(BackgroundTest, SpecialLayerWithoutItsSheetLogsOnceAndGoesOn) {
    KTSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    MapBgNode* special = layerOf(rank()->getMapImageInfo(0, 2));
    unsigned int base = special->getChildrenCount();
    kitetest::captureLog();
    special->updateWithCamera(host.origin, 2.0f);
    std::string log = kitetest::capturedLog();
    EXPECT_EQ(special->getChildrenCount(), base);
    EXPECT_NE(log.find("bossbglight"), std::string::npos);
    EXPECT_EQ(log.find("bossbglight"), log.rfind("bossbglight"));
}

// Building theme 0 puts one layer per row under the world; the special layer starts hidden with
// its strip at opacity 0, and the road takes its table's z order.
TEST_F(BackgroundTest, AddLayersBuildsATheme) {
    MapBgTheme::addLayers(host, 0, true);
    size_t rows = rank()->mapImageInfos[0].size();
    ASSERT_EQ(host.layers.size(), rows);
    EXPECT_EQ(host.world->getChildrenCount(), rows);
    MapBgNode* special = MapBgTheme::findLayer(host.layers, 2);
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->isHidden);
    EXPECT_EQ(special->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(MapBgTheme::findLayer(host.layers, 1)->getZOrder(),
              rank()->getMapImageInfo(0, 1)->zOrder);
    EXPECT_EQ(DataCenter::getInstance()->getCurRankDomain()->getCurMapType(), 0);
    // Adding theme 2 without the first flag is expected to add one layer fewer than theme 2 has
    // rows.
    MapBgTheme::addLayers(host, 2, false);
    EXPECT_EQ(host.layers.size(), rows + rank()->mapImageInfos[2].size() - 1);
    // An empty list gives no layer.
    EXPECT_EQ(MapBgTheme::findLayer({}, 1), nullptr);
}

// A 0.5 s change from theme 0 to 1 with a coin and a streak on the road: the coin fades, the
// layers are replaced with theme 1's, the road node is kept with its new row and its things, then
// everything fades back in.
TEST_F(BackgroundTest, ThemeChangeFadesSwitchesAndFadesBackIn) {
    MapBgTheme::addLayers(host, 0, true);
    MapBgNode* road = MapBgTheme::findLayer(host.layers, 1);
    // Something the map put on the road: a character-like child and the colour streak.
    KTMotionStreak* streak = KTMotionStreak::create(0.3f, 20, 50, ktColor3B{255, 255, 255},
                                                    "images/Scene/MainGame/effect/colourbar2.png");
    road->addChild(streak);
    KTSprite* coin = KTSprite::create("images/Scene/MainGame/item/item_coin.png");
    road->addChild(coin);
    host.origin.x = 3000;
    // A zero move just places every layer at the origin of 3000.
    run(host.layers, 0, 1);
    CurRankDomain* runRecord = DataCenter::getInstance()->getCurRankDomain();

    MapBgTheme::changeTheme(host, 1, 0.5f);
    // Previous and next types are recorded as soon as the change starts, before any frame.
    EXPECT_EQ(runRecord->getPrevMapType(), 0);
    EXPECT_EQ(runRecord->getNextMapType(), 1);
    for (int i = 0; i < 15; ++i)
        frame();
    // Halfway through the fade-out.
    EXPECT_LT(coin->getOpacity(), 255);
    EXPECT_GT(coin->getOpacity(), 0);
    for (int i = 0; i < 20; ++i)
        frame();
    // After 35 frames the change has finished and the host has been told exactly once.
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(host.layers.size(), rank()->mapImageInfos[1].size());
    EXPECT_EQ(MapBgTheme::findLayer(host.layers, 1), road);
    EXPECT_EQ(road->getInfo(), rank()->getMapImageInfo(1, 1));
    // The reused road shows only the first texture of its new row, so none of its old pictures is
    // left on it.
    for (KTSprite* s : road->strip->sprites)
        EXPECT_EQ(s->getTexture(), road->strip->m_frames[0]->getTexture());
    EXPECT_TRUE(bgtest::seamless(road, host.origin));
    EXPECT_EQ(road->getParent(), host.world);
    EXPECT_EQ(coin->getParent(), road);
    for (MapBgNode* layer : host.layers) {
        EXPECT_EQ(layer->getInfo()->mapType, 1);
        EXPECT_EQ(layer->getParent(), host.world);
    }
    EXPECT_EQ(host.world->getChildrenCount(), host.layers.size());
    for (int i = 0; i < 40; ++i)
        frame();
    // Faded back in; the special layer stays out.
    EXPECT_EQ(coin->getOpacity(), 255);
    EXPECT_EQ(road->strip->sprites[0]->getOpacity(), 255);
    for (MapBgNode* layer : host.layers) {
        if (layer->getKind() == 0 && layer->strip && !layer->strip->sprites.empty()) {
            EXPECT_EQ(layer->strip->sprites[0]->getOpacity(), 255);
        }
    }
    // The special layer stays at opacity 0 after the fade back in, as only the shown layers return
    // to full.
    EXPECT_EQ(MapBgTheme::findLayer(host.layers, 2)->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(runRecord->getCurMapType(), 1);

    // -1 only records the change.
    MapBgTheme::changeTheme(host, -1, 0.5f);
    EXPECT_EQ(runRecord->getNextMapType(), -1);
    EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(host.world), 0u);
}

// Music follows the theme except on the way into or out of type 3: going to 3 keeps the current
// track, and leaving 3 keeps it too, as in 2 to 3 to 0 staying on the hill music.
TEST_F(BackgroundTest, ThemeMusicChangesExceptAroundTheBossChase) {
    MapBgTheme::addLayers(host, 0, true);
    AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_CITY);
    struct Step {
        int mapType;
        int music;
    } steps[] = {
        {1, BG_GAMING_SEA},  {3, BG_GAMING_SEA},  {1, BG_GAMING_SEA}, {2, BG_GAMING_HILL},
        {3, BG_GAMING_HILL}, {0, BG_GAMING_HILL}, {1, BG_GAMING_SEA}, {0, BG_GAMING_CITY},
    };
    for (const Step& step : steps) {
        MapBgTheme::changeTheme(host, step.mapType, 0.05f);
        // 12 frames are taken as enough for a 0.05 s change to end.
        for (int i = 0; i < 12; ++i)
            frame();
        EXPECT_EQ(SoundSettings::get()->getCurBgMusicId(), step.music) << "to " << step.mapType;
        EXPECT_EQ(DataCenter::getInstance()->getCurRankDomain()->getCurMapType(), step.mapType);
        EXPECT_EQ(MapBgTheme::findLayer(host.layers, 1)->getInfo(),
                  rank()->getMapImageInfo(step.mapType, 1));
    }
}

// setOpacityNow with its second argument set changes the strip and deck pictures only, leaving a
// Role and the streak untouched; fadeTo with the same flag starts one action on a strip picture
// and none on them.
TEST_F(BackgroundTest, ChildrenOnlyFadeLeavesStreakAndCharacters) {
    MapBgNode* road = layerOf(rank()->getMapImageInfo(0, 1));
    KTMotionStreak* streak = KTMotionStreak::create(0.3f, 20, 50, ktColor3B{255, 255, 255},
                                                    "images/Scene/MainGame/effect/colourbar2.png");
    road->addChild(streak);
    auto* hero = new Role();
    ASSERT_TRUE(hero->init());
    hero->autorelease();
    road->addChild(hero);
    road->setOpacityNow(0, true);
    EXPECT_EQ(road->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(road->deckRows[0]->decks[0]->getOpacity(), 0);
    EXPECT_EQ(hero->getOpacity(), 255);
    road->fadeTo(0.1f, 200, true);
    EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(hero), 0u);
    EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(streak), 0u);
    EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(road->strip->sprites[0]),
              1u);
}

// Showing the special layer fades it in and fades the scenery layers out, leaving the road at
// full; hiding reverses both.
TEST_F(BackgroundTest, PhaseFadesShowAndHideTheSpecialLayer) {
    MapBgTheme::addLayers(host, 0, true);
    MapBgNode* special = MapBgTheme::findLayer(host.layers, 2);
    MapBgNode* scenery = nullptr;
    for (MapBgNode* layer : host.layers)
        if (layer->getKind() == 0 && layer->strip && !layer->strip->sprites.empty())
            scenery = layer;
    MapBgNode* road = MapBgTheme::findLayer(host.layers, 1);
    MapBgTheme::showSpecialLayer(host.layers);
    EXPECT_FALSE(special->isHidden);
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(special->strip->sprites[0]->getOpacity(), 255);
    EXPECT_EQ(scenery->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(road->strip->sprites[0]->getOpacity(), 255);
    MapBgTheme::hideSpecialLayer(host.layers);
    EXPECT_TRUE(special->isHidden);
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(special->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(scenery->strip->sprites[0]->getOpacity(), 255);
    // setSceneryOpacity applies at once, with no frames, and only to scenery layers, not the road.
    MapBgTheme::setSceneryOpacity(host.layers, 0);
    EXPECT_EQ(scenery->strip->sprites[0]->getOpacity(), 0);
    EXPECT_EQ(road->strip->sprites[0]->getOpacity(), 255);
}

// Every picture and frame the background loads is in the generated bundle.
TEST_F(BackgroundTest, EveryPictureAndFrameOfTheTablesIsInTheBundle) {
    namespace fs = std::filesystem;
    // Every picture named by the rank's rows, their decks, the whole deck table and the people
    // list must exist as a file in the bundle's map folder.
    std::string folder = bgtest::bundleDir() + "/" + kMapBgFolder;
    std::set<std::string> pictures(mapBgPeoplePictures().begin(), mapBgPeoplePictures().end());
    for (auto& [mapType, rows] : rank()->mapImageInfos)
        for (MapImageInfo* info : rows) {
            pictures.insert(info->images.begin(), info->images.end());
            for (const DeckImageInfo* deck : info->decks)
                pictures.insert(deck->images.begin(), deck->images.end());
        }
    for (const auto& [id, deck] : DataCenter::getInstance()->getDeckMap())
        pictures.insert(deck->images.begin(), deck->images.end());
    // Each theme from 0 to 3 must have a road row.
    for (int mapType = 0; mapType <= 3; ++mapType)
        EXPECT_NE(rank()->getMapImageInfo(mapType, 1), nullptr) << "road of " << mapType;
    for (const std::string& p : pictures)
        EXPECT_TRUE(fs::exists(folder + p)) << p;

    ResourceUtil* res = ResourceUtil::getInstance();
    // Every people sheet in the bundle is loaded, then numbered frames are looked up by name.
    for (const auto& e : fs::directory_iterator(bgtest::bundleDir() + "/images/Plist/people"))
        if (e.path().extension() == ".plist")
            res->addSpriteFrames("images/Plist/people/" + e.path().filename().string());
    res->addSpriteFrames("images/Plist/bossbglight.plist");
    struct Series {
        const char* prefix;
        int count;
    } series[] = {{"plane_", 4}, {"taiyang_", 5},      {"02_", 3},           {"03_", 3},
                  {"06_", 3},    {"08_", 3},           {"09_", 3},           {"12_", 3},
                  {"04_", 5},    {"010_", 3},          {"11_", 2},           {"dama_", 4},
                  {"daye_", 2},  {"xiaohai_", 2},      {"monkey_", 11},      {"mogu1_", 7},
                  {"mogu2_", 7}, {"girl_jnstyle_", 4}, {"boy_jnstyle_", 10}, {"appledance_", 4}};
    KTSpriteFrameCache* frames = KTSpriteFrameCache::sharedSpriteFrameCache();
    char name[64];
    for (const Series& s : series)
        for (int i = 1; i <= s.count; ++i) {
            // Frame numbers are padded to three digits, so plane_ with a count of 4 gives
            // plane_001.png to plane_004.png.
            std::snprintf(name, sizeof name, "%s%03d.png", s.prefix, i);
            EXPECT_NE(frames->spriteFrameByName(name), nullptr) << name;
        }
    for (int i = 1; i <= 6; ++i) {
        // The light frames are numbered without padding, bossbglight1.png to bossbglight6.png.
        std::snprintf(name, sizeof name, "bossbglight%d.png", i);
        EXPECT_NE(frames->spriteFrameByName(name), nullptr) << name;
    }
}

} // namespace
