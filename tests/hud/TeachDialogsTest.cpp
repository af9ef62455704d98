// The tutorial's tip and mask dialogs: tips close on a touch and move the tutorial on by one
// phase, tip 5 sweeps and closes itself, the mask darkens all but its hole and lets touches
// through the hole only.
#include "hud/HudTestSupport.h"

#include "Classes/run/TeachMaskLayer.h"
#include "Classes/run/TeachTipLayer.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

class TeachDialogsTest : public hudtest::HudTest {};

// A menu item that counts its activations.
class CountingItem : public KTMenuItem {
public:
    static CountingItem* make(const KTPoint& at, const KTSize& size) {
        auto* item = new CountingItem();
        item->initWithTarget(nullptr, nullptr);
        item->setContentSize(size);
        item->setPosition(at);
        item->autorelease();
        return item;
    }
    void activate() override { ++activations; }
    int activations = 0;
};

TEST_F(TeachDialogsTest, TipsCloseOnATouchAndAdvanceOnePhase) {
    for (int tip : {0, 1, 2, 3, 4, 6, 7, 9}) {
        SCOPED_TRACE(tip);
        tutorial.phases = 0;
        TeachTipLayer* layer = hold(TeachTipLayer::create(tip));
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        run_for(0.5f);
        EXPECT_FLOAT_EQ(layer->getPanel()->getScale(), 1.0f) << "popped in";
        tap(10, 10);
        tap(10, 10);
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_EQ(tutorial.phases, 1);
    }
    // During step 4 a touch closes nothing.
    tutorial.step = 4;
    tutorial.phases = 0;
    TeachTipLayer* layer = hold(TeachTipLayer::create(4));
    scene->addChild(layer);
    frame();
    tap(400, 240);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(tutorial.phases, 0);
}

TEST_F(TeachDialogsTest, TipFiveSweepsAcrossAndClosesItself) {
    tutorial.step = 4; // touches do not close it
    TeachTipLayer* layer = hold(TeachTipLayer::create(5));
    scene->addChild(layer);
    EXPECT_FALSE(layer->getPanel()->isVisible());
    run_for(1.75f);
    EXPECT_EQ(layer->getParent(), scene);
    run_for(0.2f);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(tutorial.phases, 1);
}

TEST_F(TeachDialogsTest, FreePanelsPickTheirPictureSizeAndFinger) {
    struct Case {
        int tip;
        bool finger;
        float width, height, raise;
        int children; // picture and finger on the panel
    };
    for (Case c : {Case{8, true, 516, 170, 0, 2}, Case{10, false, 420, 170, 0, 1},
                   Case{11, true, 390, 150, 155, 1}}) {
        SCOPED_TRACE(c.tip);
        KTNode* node = TeachTipLayer::createTipPanel(c.tip, c.finger);
        scene->addChild(node); // its actions stop with the scene
        ASSERT_EQ(node->getChildrenCount(), 1u);
        auto* panel = dynamic_cast<extension::KTScale9Sprite*>(
            static_cast<KTNode*>(node->getChildren()->objectAtIndex(0)));
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->getPreferredSize().width, c.width);
        EXPECT_FLOAT_EQ(panel->getPreferredSize().height, c.height);
        EXPECT_FLOAT_EQ(panel->getPositionY(), 200 + c.raise);
        int sprites = 0;
        KTObject* o = nullptr;
        KTARRAY_FOREACH(panel->getChildren(), o) {
            sprites += dynamic_cast<KTSprite*>(o) ? 1 : 0;
        }
        EXPECT_EQ(sprites, c.children);
    }
}

TEST_F(TeachDialogsTest, MaskHolePassesTouchesOnlyInside) {
    // A button under the mask, where the hole will be.
    CountingItem* under = CountingItem::make(KTPoint(200, 150), KTSize(60, 40));
    KTMenu* menu = KTMenu::create(under, nullptr);
    menu->setPosition(KTPoint(0, 0));
    scene->addChild(menu);
    TeachMaskLayer* mask = TeachMaskLayer::create();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTag(), 1435);
    scene->addChild(mask, 9999);
    mask->setHolePosition(scene, KTPoint(200, 150));
    KTSize stencil = mask->getStencil()->getContentSize();
    mask->setHoleSize(KTSize(370, 55));
    EXPECT_FLOAT_EQ(mask->getStencil()->getScaleX(), 370 / stencil.width);
    EXPECT_FLOAT_EQ(mask->getStencil()->getScaleY(), 55 / stencil.height);
    mask->setHoleSize(KTSize(100, 60));
    run_for(0.2f);

    tap(200, 150);
    EXPECT_TRUE(mask->getIsHoleTouched());
    EXPECT_EQ(under->activations, 1) << "inside the hole the touch reaches the button";
    tap(600, 400);
    EXPECT_FALSE(mask->getIsHoleTouched());
    tap(205, 150 + 45); // just above the hole, still over nothing of the button
    EXPECT_FALSE(mask->getIsHoleTouched());
    EXPECT_EQ(under->activations, 1);

    // With the tutorial's mask switch on any touch counts and none passes.
    tutorial.flowEnded = false;
    tutorial.maskTouchOn = true;
    tap(200, 150);
    EXPECT_TRUE(mask->getIsHoleTouched());
    EXPECT_EQ(under->activations, 1);
}

TEST_F(TeachDialogsTest, MaskDarkensEverythingButTheHole) {
    scene->addChild(KTLayerColor::create(ktc4(255, 255, 255, 255)));
    TeachMaskLayer* mask = TeachMaskLayer::create();
    if (KTClippingNode::getStencilBits() < 1)
        GTEST_SKIP() << "no stencil buffer";
    scene->addChild(mask, 9999);
    mask->setHolePosition(scene, KTPoint(400, 240));
    mask->setHoleSize(KTSize(120, 80));
    frame();
    frame();
    ktColor4B inside = kitetest::readPixel(400, 240);
    ktColor4B outside = kitetest::readPixel(50, 50);
    EXPECT_GT(inside.r, 240);
    EXPECT_LT(outside.r, 90);
    EXPECT_GT(outside.r, 40) << "darkened, not black";
}

} // namespace
