// The two checks on small fixtures: each fault is found and named, and what is fine passes.
#include <gtest/gtest.h>

#include "extensions/scrollview/KTScrollView.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTLayerColor.h"
#include "kitetest/DirectorGLTest.h"
#include "layout/BlankCheck.h"
#include "layout/LayoutCheck.h"

using namespace kite;

namespace {

// Builds an opaque w x h image of one colour, with rows laid out the way flatRegions reads them.
blankcheck::Image filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    blankcheck::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    return img;
}

// Noise everywhere but a flat block of bw x bh at (bx, by).
blankcheck::Image noiseWithBlock(int bx, int by, int bw, int bh) {
    // Starts black and opaque; the loop overwrites every colour channel, so only the alpha of this
    // fill remains.
    blankcheck::Image img = filled(200, 100, 0, 0, 0);
    uint32_t s = 12345;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            const bool inBlock = x >= bx && x < bx + bw && y >= by && y < by + bh;
            // A linear congruential step for each pixel, with three of its bytes used as channels,
            // so neighbouring noise pixels rarely lie within 1 of each other.
            s = s * 1664525u + 1013904223u;
            // The block's colour 30, 200, 90 is #1ec85a, the text the describe() check looks for.
            p[0] = inBlock ? 30 : uint8_t(s >> 24);
            p[1] = inBlock ? 200 : uint8_t(s >> 16);
            p[2] = inBlock ? 90 : uint8_t(s >> 8);
        }
    return img;
}

TEST(BlankCheck, FindsAFlatRegionOverTheShareAndExcusesAllowedPlaces) {
    struct Case {
        const char* what;
        int bw, bh; // flat block in a 200 x 100 view of noise
        std::vector<blankcheck::Allowance> allowed;
        size_t regions;
    };
    // The block sits at (15, 15) in a 200 x 100 view of 20000 pixels: 40 x 20 is 4%, under the 5%
    // share, and 60 x 20 is 6%, over it.
    const Case cases[] = {
        {"4% flat passes", 40, 20, {}, 0},
        {"6% flat fails", 60, 20, {}, 1},
        {"allowed place excused", 60, 20, {blankcheck::Rect{10, 10, 70, 30}}, 0},
        {"allowed place too small", 60, 20, {blankcheck::Rect{10, 10, 30, 30}}, 1},
        {"dim place excuses dark only", 60, 20, {{blankcheck::Rect{10, 10, 70, 30}, 100}}, 1},
        {"dim place, dark enough", 60, 20, {{blankcheck::Rect{10, 10, 70, 30}, 200}}, 0},
    };
    // The allowed rectangle 10, 10, 70 x 30 spans x 10..80 and y 10..40, holding the block at x
    // 15..75 and y 15..35; the 30-wide one ends at x 40 and does not. A dim limit of 100 is below
    // the block's green of 200, so it does not excuse the block; a limit of 200 does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found =
            blankcheck::flatRegions(noiseWithBlock(15, 15, c.bw, c.bh), 0.05, c.allowed);
        ASSERT_EQ(found.size(), c.regions);
        if (c.regions) {
            EXPECT_EQ(found[0].bounds.x, 15);
            EXPECT_EQ(found[0].bounds.w, c.bw);
            EXPECT_NEAR(found[0].share, c.bw * c.bh / 20000.0, 1e-9);
            EXPECT_NE(found[0].describe().find("#1ec85a"), std::string::npos);
        }
    }
    // A plain black frame is one region over the whole view, under a dim layer too (nothing
    // was drawn there); a gradient is none.
    EXPECT_EQ(blankcheck::flatRegions(filled(200, 100, 0, 0, 0)).size(), 1u);
    // Black under a dim of 77 is still reported, since a dim refuses regions whose brightest
    // channel is 3 or less.
    EXPECT_EQ(blankcheck::flatRegions(filled(200, 100, 0, 0, 0), 0.05,
                                      {{blankcheck::Rect{0, 0, 200, 100}, 77}})
                  .size(),
              1u);
    // Dark grey 20, 30, 40 under the same dim is excused: every channel is at most 77 and the
    // brightest is above 3.
    EXPECT_TRUE(blankcheck::flatRegions(filled(200, 100, 20, 30, 40), 0.05,
                                        {{blankcheck::Rect{0, 0, 200, 100}, 77}})
                    .empty());
    // Red rises by 1 per column, and each pixel is compared with its region's seed, so every
    // region spans just two columns: 128 of 16384 pixels, about 0.8%.
    blankcheck::Image ramp = filled(256, 64, 0, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.rgba[(size_t(y) * 256 + x) * 4] = uint8_t(x);
    EXPECT_TRUE(blankcheck::flatRegions(ramp).empty());
}

// Tests build labels under root; check() collects their boxes with a default Collector and returns
// the problem lines, each naming the screen "fixture".
class LayoutCheckTest : public kitetest::PooledDirectorGLTest {
protected:
    void SetUp() override {
        PooledDirectorGLTest::SetUp();
        KTPoolManager::sharedPoolManager()->push();
        root = hold(KTLayer::create());
    }
    // Labels are 20-point Arial, attached to root unless a parent is given; the tag appears in
    // problem names as KTLabelTTF#tag.
    KTLabelTTF* label(const char* text, float x, float y, KTNode* parent = nullptr, int tag = -1) {
        KTLabelTTF* l = KTLabelTTF::create(text, "Arial", 20);
        l->setPosition(x, y);
        (parent ? parent : root)->addChild(l, 0, tag);
        return l;
    }
    std::vector<std::string> check() {
        return layoutcheck::problems(layoutcheck::Collector({}).collect(root), "fixture");
    }
    KTLayer* root = nullptr;
};

TEST_F(LayoutCheckTest, NamesTwoOverlappingLabelsAndTheScreen) {
    label("coins", 100, 100, nullptr, 1);
    label("best", 400, 100, nullptr, 2);
    EXPECT_TRUE(check().empty());
    // Placed 10 right of and 4 above "coins", so the two boxes overlap and the single problem
    // names both by tag and text.
    label("distance", 110, 104, nullptr, 3);
    const std::vector<std::string> found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("fixture: "), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("KTLabelTTF#1\"coins\""), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("KTLabelTTF#3\"distance\""), std::string::npos) << found[0];
}

TEST_F(LayoutCheckTest, TextOutsideTheDesignAreaOrCutByAClipFails) {
    // At x 790 the label straddles the right edge of the 800-wide design area.
    label("edge", 790, 240);
    std::vector<std::string> found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("outside the 800x480"), std::string::npos);
    root->removeAllChildren();
    // Wholly off stage is not on show.
    label("gone", 1000, 240);
    EXPECT_TRUE(check().empty());
    root->removeAllChildren();
    // A ticker wider than the stage that scrolls across it unclipped runs off it.
    const std::string line(120, 'x');
    KTLabelTTF* ticker = label(line.c_str(), 400, 240);
    ticker->runAction(KTRepeatForever::create(KTMoveBy::create(24.0f, KTPoint(-1600, 0))));
    found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("outside the 800x480"), std::string::npos) << found[0];
    root->removeAllChildren();

    // A 200 x 100 scroll view; labels added to its container are placed in the container's
    // coordinates.
    auto* view = extension::KTScrollView::create(KTSize(200, 100));
    view->setPosition(100, 100);
    root->addChild(view);
    KTNode* content = view->getContainer();
    label("inside", 100, 50, content);
    EXPECT_TRUE(check().empty());
    // At y 98, "half" crosses the top of the 100-high window and is cut; "hidden" at 400 lies
    // wholly outside and is not reported.
    label("half", 100, 98, content);
    label("hidden", 100, 400, content);
    found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("\"half\" is cut by its parent's clip"), std::string::npos) << found[0];
    root->removeAllChildren();

    // Scrolling through a window that clips it, the ticker is cut by design; held still, the
    // same cut line is a fault.
    view = extension::KTScrollView::create(KTSize(200, 30));
    view->setPosition(100, 100);
    root->addChild(view);
    ticker = label(line.c_str(), 100, 15, view->getContainer());
    ticker->runAction(KTRepeatForever::create(KTMoveBy::create(24.0f, KTPoint(-1600, 0))));
    EXPECT_TRUE(check().empty());
    // Once the actions stop, the same cut line is reported.
    ticker->stopAllActions();
    found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("is cut by its parent's clip"), std::string::npos) << found[0];
}

// Figures (pictures read without words) against texts and plates, and what may cross a plate's
// edge: boxes as the collector finds them, in drawing order.
TEST(LayoutRules, FiguresKeepOffWordsAndPlateEdgesWhileRibbonsMayCrossThem) {
    using layoutcheck::Kind;
    // One box as the collector would report it; an empty cover is replaced by the box itself in
    // the loop below.
    struct Box {
        Kind kind;
        KTRect box;
        KTRect cover = KTRect(); // a picture's whole ground, when wider than its words
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes; // drawn in this order
        size_t problems;
    };
    // The plate spans x 100..400 and y 100..300.
    const KTRect plate(100, 100, 300, 200);
    // E.g. the figure at x 380..420 crosses the plate's right edge at 400; the one at 780..810
    // passes the stage's 800; the stamp's ground at 140..210 by 70..140 covers the label drawn
    // before it, while a ground ending at y 95 stays clear of the label at 100.
    const Case cases[] = {
        {"figure over a label",
         {{Kind::Label, {100, 100, 80, 20}}, {Kind::Figure, {150, 90, 40, 40}}},
         1},
        {"figure beside a label",
         {{Kind::Label, {100, 100, 80, 20}}, {Kind::Figure, {190, 90, 40, 40}}},
         0},
        {"figures touching",
         {{Kind::Figure, {100, 100, 30, 30}}, {Kind::Figure, {110, 110, 20, 20}}},
         0},
        {"figure on a plate", {{Kind::Plate, plate}, {Kind::Figure, {120, 120, 40, 40}}}, 0},
        {"figure across a plate's edge",
         {{Kind::Plate, plate}, {Kind::Figure, {380, 120, 40, 40}}},
         1},
        {"figure off the stage's edge", {{Kind::Figure, {780, 440, 30, 30}}}, 1},
        {"ribbon across a plate's top",
         {{Kind::Plate, plate}, {Kind::Picture, {200, 280, 100, 40}}},
         0},
        {"plate over a picture's words",
         {{Kind::Picture, {200, 280, 100, 40}}, {Kind::Plate, plate}},
         1},
        {"label across a plate's edge",
         {{Kind::Plate, plate}, {Kind::Label, {380, 120, 60, 20}}},
         1},
        {"stamp whose ground covers a label drawn before it",
         {{Kind::Label, {100, 100, 200, 40}},
          {Kind::Picture, {150, 80, 40, 18}, {140, 70, 70, 70}}},
         1},
        {"label drawn on a picture's ground beside its words",
         {{Kind::Picture, {150, 80, 40, 18}, {140, 70, 70, 70}},
          {Kind::Label, {100, 100, 200, 40}}},
         0},
        {"stamp beside a label",
         {{Kind::Label, {100, 100, 200, 40}},
          {Kind::Picture, {150, 60, 40, 18}, {140, 50, 70, 45}}},
         0},
    };
    // Each case becomes TextBoxes ordered by their position in the list, so later boxes count as
    // drawn over earlier ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<layoutcheck::TextBox> boxes;
        for (const Box& b : c.boxes) {
            layoutcheck::TextBox t;
            t.kind = b.kind;
            t.name = c.what;
            t.box = b.box;
            // A zero-width cover means the picture's ground is just its words' box.
            t.cover = b.cover.size.width > 0 ? b.cover : b.box;
            t.order = static_cast<int>(boxes.size());
            boxes.push_back(t);
        }
        const std::vector<std::string> found = layoutcheck::problems(boxes, "fixture");
        EXPECT_EQ(found.size(), c.problems) << (found.empty() ? "" : found.front());
    }
}

TEST_F(LayoutCheckTest, AShadeWithAHoleLeavesWhatLiesUnderItOnShow) {
    // A dialog's dim layer, its line, and over it the tutorial's mask with its own tip.
    root->addChild(KTLayerColor::create(ktc4(0, 0, 0, 180)));
    label("continue for free", 400, 300, nullptr, 1);
    auto* mask = KTClippingNode::create(KTNode::create());
    mask->setInverted(true);
    mask->addChild(KTLayerColor::create(ktc4(0, 0, 0, 190)));
    root->addChild(mask);
    label("tap here", 410, 305, mask, 2);
    std::vector<std::string> found = check();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("\"continue for free\""), std::string::npos) << found[0];
    // A plain dim layer in its place is a dialog of its own: what is under it is not read.
    mask->setStencil(nullptr);
    EXPECT_TRUE(check().empty());
}

TEST_F(LayoutCheckTest, TextsOfTheScrollingWorldAreLeftOut) {
    KTNode* world = KTNode::create();
    root->addChild(world);
    label("billboard", 790, 240, world);
    label("coins", 800, 245, world);
    EXPECT_EQ(check().size(), 3u);
    // Passing world as a node to leave out drops every text under it, so nothing is reported.
    EXPECT_TRUE(layoutcheck::problems(layoutcheck::Collector({}).collect(root, {world}), "fixture")
                    .empty());
}

TEST(LayoutMarks, ReadsPlatesAndWordBoxesAndSaysWhatItCannotRead) {
    const std::string path = ::testing::TempDir() + "/marks.txt";
    {
        // The inner scope closes the stream, which flushes the file before readMarks opens it.
        std::ofstream out(path);
        // The "text file" line gives only a size and no word box, so it is skipped and named in
        // the error, while the other three lines are read; text after the bar becomes the words.
        out << "# comment\n"
               "plate file images/a.png 300 200\n"
               "text frame b.png 100 40 10 5 80 30 | 支付 ¥1.00\n"
               "text file c.png 10 10\n"
               "figure frame heart.png 28 26\n";
    }
    std::string error;
    const auto marks = layoutcheck::readMarks(path, &error);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks[0].plate);
    EXPECT_FALSE(marks[0].frame);
    EXPECT_EQ(marks[0].name, "images/a.png");
    EXPECT_TRUE(marks[1].frame);
    EXPECT_FLOAT_EQ(marks[1].bw, 80);
    EXPECT_FLOAT_EQ(marks[1].bh, 30);
    EXPECT_EQ(marks[1].words, "支付 ¥1.00");
    EXPECT_TRUE(marks[2].figure && marks[2].frame && !marks[2].plate);
    EXPECT_FLOAT_EQ(marks[2].w, 28);
    EXPECT_NE(error.find("c.png"), std::string::npos);
    // A missing file yields no marks and a "cannot read" error.
    EXPECT_TRUE(layoutcheck::readMarks(path + ".none", &error).empty());
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
