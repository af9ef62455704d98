/*
 * Taps the widgets demo's button, check box and slider at the world position of each one. It
 * checks each widget's state, and checks that the status label reports all three. A second test
 * drags the list upward with raw touch events on the test view. It checks that the inner container
 * follows by exactly the distance dragged.
 */
#include <gtest/gtest.h>

#include "app/DemoSceneTest.h"

#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UIListView.h"
#include "kite/labels/KTLabelTTF.h"
#include "proj.linux/WidgetsDemoNode.h"

using namespace kite;
using namespace kite::ui;

namespace {

using WidgetsDemoTest = apptest::DemoSceneTest<WidgetsDemoNode>;

// Returns the world position of the widget's local origin; the taps rely on that point lying over
// the widget.
KTPoint centreOf(Widget* widget) {
    return widget->convertToWorldSpace(KTPointZero);
}

} // namespace

TEST_F(WidgetsDemoTest, TheButtonCheckBoxAndSliderAnswerTaps) {
    ASSERT_NE(demo, nullptr);
    EXPECT_GT(demo->getButton()->getSize().width, 0) << "button image missing from the bundle";
    click(centreOf(demo->getButton()));
    EXPECT_EQ(demo->getClicks(), 1);
    click(centreOf(demo->getCheckBox()));
    EXPECT_TRUE(demo->getCheckBox()->getSelectedState());
    click(centreOf(demo->getSlider()));
    // A tap at that point sets the slider to half, which the status line then reports as 50%.
    EXPECT_EQ(demo->getSlider()->getPercent(), 50);
    EXPECT_STREQ(demo->getStatus()->getString(), "taps 1  box on  slider 50%");
}

TEST_F(WidgetsDemoTest, TheListScrollsUnderADrag) {
    ASSERT_NE(demo, nullptr);
    // One main loop runs before any sizes are read, because the rows are only laid out then.
    KTDirector::sharedDirector()->mainLoop(); // lays the rows out
    ListView* list = demo->getList();
    EXPECT_GT(list->getInnerContainerSize().height, list->getSize().height);
    const float before = list->getInnerContainer()->getPosition().y;
    KTPoint at = list->convertToWorldSpace(KTPoint(list->getSize().width / 2, 10));
    int id = 1;
    // Touches enter in view coordinates, whose y runs from the top, so the world y is flipped
    // against the test view's height.
    float x = at.x, y = kitetest::kGLTestHeight - at.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    for (int i = 0; i < 5; ++i) {
        // Five moves of 8 make 40 units in all, which is why the container must end 40 above where
        // it started.
        y -= 8; // upwards on screen
        view->handleTouchesMove(1, &id, &x, &y);
    }
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_NEAR(list->getInnerContainer()->getPosition().y, before + 40, 1e-3);
}
