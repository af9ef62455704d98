/*
 * Checks how Layout positions and draws its children: linear and relative placement, background
 * colour, gradient and nine-slice image, and stencil or scissor clipping. The placement tests call
 * doLayout directly and compare exact positions. The drawing tests add the layout to the shared
 * group, render one frame and sample screen pixels. Each case builds a fresh layout, so no state
 * carries over between loop iterations.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

#include "extensions/editor/widgets/UILayout.h"
#include "kite/nodes/KTLayerColor.h"

using namespace kite;
using namespace kite::ui;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

// Reference colours for readPixel checks: red fill, blue image or child, and black where nothing
// was drawn.
const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

// The content-adapt flag is turned off first, so setSize takes effect rather than the widget
// sizing itself to content.
Widget* sizedWidget(float w, float h, const KTPoint& anchor = KTPoint(0, 0)) {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setSize(KTSize(w, h));
    widget->setAnchorPoint(anchor);
    return widget;
}

// Attaches a relative parameter that gives the child its own name and the sibling it is placed
// against. An empty relativeTo means the child is placed against the parent.
Widget* relativeChild(Layout* layout, float w, float h, int align, const char* name,
                      const char* relativeTo = "", Margin margin = Margin()) {
    Widget* child = sizedWidget(w, h);
    RelativeLayoutParameter* parameter = RelativeLayoutParameter::create();
    parameter->setAlign(align);
    parameter->setRelativeName(name);
    parameter->setRelativeToWidgetName(relativeTo);
    parameter->setMargin(margin);
    child->setLayoutParameter(parameter);
    layout->addChild(child);
    return child;
}

class LayoutTest : public widgettest::WidgetTest {};

} // namespace

// Vertical trace: a is 30 high at the top, so y = 100 - 30 = 70, and b goes below it at 70 - 40 =
// 30. With Margin(5, 3, 0, 2) (left, top, right, bottom), a sits at y = 100 - 3 - 30 = 67. b's top
// is 67 - 2 - 3 = 62, so b's y is 62 - 40 = 22. Horizontal trace with Margin(4, 0, 6, 0): b starts
// at x = 4 + 20 + 6 + 4 = 34.
TEST_F(LayoutTest, LinearLayoutsStackChildrenWithGravityAndMargins) {
    struct Case {
        int type;
        int gravity;
        Margin margin;
        KTPoint first, second;
    };
    // Children 30 and 40 high (20 and 10 wide), anchor (0, 0), in a 100 x 100 layout.
    const Case cases[] = {
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_NONE, Margin(), {0, 70}, {0, 30}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_RIGHT, Margin(), {80, 70}, {90, 30}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_CENTER_HORIZONTAL, Margin(), {40, 70}, {45, 30}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_NONE, Margin(5, 3, 0, 2), {5, 67}, {5, 22}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_NONE, Margin(), {0, 70}, {20, 60}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_BOTTOM, Margin(), {0, 0}, {20, 0}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_CENTER_VERTICAL, Margin(), {0, 35}, {20, 30}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_NONE, Margin(4, 0, 6, 0), {4, 70}, {34, 60}},
    };
    for (const Case& c : cases) {
        Layout* layout = Layout::create();
        layout->setSize(KTSize(100, 100));
        layout->setLayoutType(c.type);
        Widget* a = sizedWidget(20, 30);
        Widget* b = sizedWidget(10, 40);
        layout->addChild(a);
        layout->addChild(b);
        for (Widget* w : {a, b}) {
            // The cast needs no new parameter: each child added to a linear layout already has one
            // to adjust.
            auto* p =
                static_cast<LinearLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
            p->setGravity(c.gravity);
            p->setMargin(c.margin);
        }
        layout->doLayout();
        EXPECT_EQ(a->getPosition().x, c.first.x) << c.type << "/" << c.gravity;
        EXPECT_EQ(a->getPosition().y, c.first.y) << c.type << "/" << c.gravity;
        EXPECT_EQ(b->getPosition().x, c.second.x) << c.type << "/" << c.gravity;
        EXPECT_EQ(b->getPosition().y, c.second.y) << c.type << "/" << c.gravity;
    }
}

// With margin (left 2, top 2, right 3, bottom 4), NONE gives x = 2 and y = 100 - 2 - 10 = 88, and
// TOP_RIGHT gives x = 100 - 3 - 10 = 87. R spans 40..60. LEFT_OF_CENTER gives x = 40 - 3 - 10 = 27
// and y = 40 + (20 - 10) / 2 = 45. BELOW_RIGHTALIGN gives x = 60 - 3 - 10 = 47 and y = 40 - 2 - 10
// = 28. Centring ignores the margin on that axis. The unknown align 99 leaves the child at the
// origin.
TEST_F(LayoutTest, RelativeLayoutPlacesAgainstParentAndSiblings) {
    struct Case {
        int align;
        KTPoint expected; // a 10 x 10 child in a 100 x 100 layout; sibling R at (40, 40) 20 x 20
    };
    const Case cases[] = {
        {RELATIVE_ALIGN_NONE, {2, 88}},
        {RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL, {45, 88}},
        {RELATIVE_ALIGN_PARENT_TOP_RIGHT, {87, 88}},
        {RELATIVE_CENTER_IN_PARENT, {45, 45}},
        {RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM, {87, 4}},
        {RELATIVE_LOCATION_ABOVE_LEFTALIGN, {42, 64}},
        {RELATIVE_LOCATION_LEFT_OF_CENTER, {27, 45}},
        {RELATIVE_LOCATION_RIGHT_OF_TOPALIGN, {62, 48}},
        {RELATIVE_LOCATION_BELOW_RIGHTALIGN, {47, 28}},
        {99, {0, 0}},
    };
    const Margin margin(2, 2, 3, 4);
    for (const Case& c : cases) {
        Layout* layout = Layout::create();
        layout->setSize(KTSize(100, 100));
        layout->setLayoutType(LAYOUT_RELATIVE);
        // Declared first, placed against R, which comes later.
        Widget* child = relativeChild(layout, 10, 10, c.align, "child", "R", margin);
        relativeChild(layout, 20, 20, RELATIVE_CENTER_IN_PARENT, "R");
        layout->doLayout();
        EXPECT_EQ(child->getPosition().x, c.expected.x) << c.align;
        EXPECT_EQ(child->getPosition().y, c.expected.y) << c.align;
    }
}

// "m" names a sibling that does not exist, a and b each depend on the other, and s depends on
// itself. The test expects m to get only its margins (x = +3, y = -4). It expects a to keep the
// position set by hand and b and s to stay at x = 0.
TEST_F(LayoutTest, RelativeCyclesAndMissingSiblingsEndTheLayoutPass) {
    Layout* layout = Layout::create();
    layout->setSize(KTSize(100, 100));
    layout->setLayoutType(LAYOUT_RELATIVE);
    Widget* missing = relativeChild(layout, 10, 10, RELATIVE_LOCATION_BELOW_LEFTALIGN, "m",
                                    "nobody", Margin(3, 4, 0, 0));
    Widget* a = relativeChild(layout, 10, 10, RELATIVE_LOCATION_BELOW_LEFTALIGN, "a", "b");
    Widget* b = relativeChild(layout, 10, 10, RELATIVE_LOCATION_ABOVE_CENTER, "b", "a");
    Widget* self = relativeChild(layout, 10, 10, RELATIVE_LOCATION_RIGHT_OF_CENTER, "s", "s");
    a->setPosition(KTPoint(11, 12));
    layout->doLayout(); // returns rather than looping for ever
    EXPECT_EQ(missing->getPosition().x, 3);
    EXPECT_EQ(missing->getPosition().y, -4);
    EXPECT_EQ(a->getPosition().x, 11);
    EXPECT_EQ(a->getPosition().y, 12);
    EXPECT_EQ(b->getPosition().x, 0);
    EXPECT_EQ(self->getPosition().x, 0);
}

// The solid render matches the layout's width. Switching to gradient drops the solid render, and
// the unknown type 7 drops the gradient too. The nine-slice image is resized with the layout: at
// 200 x 80 it is 200 wide, centred at x = 100. Once the layout is placed at (100, 100) it covers x
// 100..300, so (150, 140) is blue and (310, 140) is outside.
TEST_F(LayoutTest, BackgroundColourGradientAndImage) {
    Layout* layout = Layout::create();
    layout->setSize(KTSize(100, 50));
    layout->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    layout->setBackGroundColor(ktc3(0, 255, 0));
    ASSERT_NE(layout->getColorRender(), nullptr);
    EXPECT_EQ(layout->getColorRender()->getContentSize().width, 100);
    layout->setBackGroundColorType(LAYOUT_COLOR_GRADIENT);
    EXPECT_EQ(layout->getColorRender(), nullptr);
    ASSERT_NE(layout->getGradientRender(), nullptr);
    layout->setBackGroundColorType(7);
    EXPECT_EQ(layout->getGradientRender(), nullptr);

    layout->setBackGroundImage(solidImage("bg.png", 30, 30, kBlue).c_str());
    layout->setBackGroundImageScale9Enabled(true);
    layout->setBackGroundImageCapInsets(KTRect(10, 10, 10, 10));
    layout->setSize(KTSize(200, 80));
    ASSERT_NE(layout->getBackGroundImage(), nullptr);
    EXPECT_EQ(layout->getBackGroundImage()->getPosition().x, 100);
    EXPECT_EQ(layout->getBackGroundImage()->getContentSize().width, 200);

    layout->setPosition(KTPoint(100, 100));
    group->addWidget(layout);
    frame();
    EXPECT_TRUE(colorNear(readPixel(150, 140), kBlue));
    EXPECT_TRUE(colorNear(readPixel(310, 140), kBlack));
}

// In world space inner spans 250..450, and "far" spans x -50..450 and y 260..280. So (255, 265)
// lies in both clips and shows blue over the red, while (120, 265) is cut away. The scissor test
// must be off again after the frame for both clipping types. Inner's scissor rectangle is its own
// area cut down to outer's, leaving 250..300, which is 50 x 50.
TEST_F(LayoutTest, StencilAndScissorClippingNestAndCutChildren) {
    for (int type : {LAYOUT_CLIPPING_STENCIL, LAYOUT_CLIPPING_SCISSOR}) {
        group->clear();
        // outer 200 x 200 at (100, 100) holds inner 200 x 200 at (150, 150) of it: only the
        // overlap (250..300 on both axes) shows the red child that fills the inner layout.
        Layout* outer = Layout::create();
        outer->setSize(KTSize(200, 200));
        outer->setPosition(KTPoint(100, 100));
        outer->setClippingType(type);
        outer->setClippingEnabled(true);
        Layout* inner = Layout::create();
        inner->setSize(KTSize(200, 200));
        inner->setPosition(KTPoint(150, 150));
        inner->setClippingType(type);
        inner->setClippingEnabled(true);
        inner->setBackGroundColorType(LAYOUT_COLOR_SOLID);
        inner->setBackGroundColor(ktc3(255, 0, 0));
        Layout* far = Layout::create(); // a child reaching far outside both
        far->setSize(KTSize(500, 20));
        far->setPosition(KTPoint(-300, 10));
        far->setBackGroundColorType(LAYOUT_COLOR_SOLID);
        far->setBackGroundColor(ktc3(0, 0, 255));
        inner->addChild(far);
        outer->addChild(inner);
        group->addWidget(outer);
        frame();
        EXPECT_TRUE(colorNear(readPixel(275, 290), kRed)) << type;
        EXPECT_TRUE(colorNear(readPixel(320, 290), kBlack)) << type; // outside outer
        EXPECT_TRUE(colorNear(readPixel(275, 240), kBlack)) << type; // outside inner
        EXPECT_TRUE(colorNear(readPixel(120, 265), kBlack)) << type; // "far" outside both
        EXPECT_TRUE(colorNear(readPixel(255, 265), kBlue)) << type;  // "far" inside both
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << type;
        if (type == LAYOUT_CLIPPING_SCISSOR) {
            KTRect rect = inner->getClippingRect();
            EXPECT_EQ(rect.origin.x, 250);
            EXPECT_EQ(rect.size.width, 50);
            EXPECT_EQ(rect.size.height, 50);
        }
    }
}

// The qualified KTNode::getChildrenCount call counts the layout's raw node children. Any node that
// clipping adds to the layout directly is therefore included, and the count must be back at its
// starting value after two on/off rounds.
TEST_F(LayoutTest, StencilClippingOnAndOffLeavesNoStencil) {
    Layout* layout = Layout::create();
    const unsigned int nodeChildren = static_cast<KTNode*>(layout)->KTNode::getChildrenCount();
    for (int i = 0; i < 2; ++i) {
        layout->setClippingEnabled(true);
        EXPECT_NE(layout->getClippingStencil(), nullptr);
        layout->setClippingEnabled(false);
    }
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
    EXPECT_EQ(static_cast<KTNode*>(layout)->KTNode::getChildrenCount(), nodeChildren);
}
