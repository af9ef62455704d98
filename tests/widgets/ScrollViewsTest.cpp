/*
 * Drives ScrollView, ListView and PageView through direct scroll calls and simulated touches, then
 * checks container positions, bounce and inertia state, and page indices. Each test adds its view
 * to the shared group, so press, move and release hit it in screen coordinates. Frames advance the
 * bounce, auto-scroll and page-snap animations. Positions are read from the inner container, which
 * holds the content, rather than from the view.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UIPageView.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "kite/base/KTArray.h"

using namespace kite;
using namespace kite::ui;

namespace {

// Counts page-turn events delivered through the page view's listener selector.
class PageEvents : public KTObject {
public:
    void onTurn(KTObject*, PageViewEventType) { ++turns; }
    int turns = 0;
};

// Touch is enabled so that presses on these items are delivered to them, and through them to the
// list.
Widget* sizedWidget(float w, float h) {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setSize(KTSize(w, h));
    widget->setTouchEnabled(true);
    return widget;
}

class ScrollViewsTest : public widgettest::WidgetTest {
protected:
    // A vertical view 100 x 100 at (100, 100) over content 300 high, resting at the top.
    ScrollView* tallView(bool bounce) {
        ScrollView* view = ScrollView::create();
        view->setSize(KTSize(100, 100));
        view->setPosition(KTPoint(100, 100));
        view->setInnerContainerSize(KTSize(100, 300));
        view->setBounceEnabled(bounce);
        group->addWidget(view);
        return view;
    }
    // At rest at the top, the container's y is 100 - 300 = -200. Scrolling up raises it towards 0,
    // where the content's bottom meets the view's bottom.
    float containerY(ScrollView* view) { return view->getInnerContainer()->getPosition().y; }
};

} // namespace

// Without bounce, scrollChildren reports false when it hits an edge. -50 at the top does nothing,
// +120 moves to -80, and +500 is clamped to 0. The inner container can be no smaller than the
// view.
TEST_F(ScrollViewsTest, DragsClampAtTheEdgesWithoutBounce) {
    ScrollView* view = tallView(false);
    EXPECT_EQ(containerY(view), -200);
    EXPECT_FALSE(view->scrollChildren(0, -50));
    EXPECT_EQ(containerY(view), -200);
    EXPECT_TRUE(view->scrollChildren(0, 120));
    EXPECT_EQ(containerY(view), -80);
    EXPECT_FALSE(view->scrollChildren(0, 500));
    EXPECT_EQ(containerY(view), 0);

    view->setInnerContainerSize(KTSize(20, 20)); // never below the view
    EXPECT_EQ(view->getInnerContainerSize().width, 100);
    EXPECT_EQ(view->getInnerContainerSize().height, 100);
}

// With bounce, the -50 scroll moves the content's top only 100 / 3 below the view's top. A touch
// drag of 20 moves it the full 20. On release the view bounces at speed 100 and, within twenty
// frames, returns to rest with the top at 100.
TEST_F(ScrollViewsTest, BounceLetsTheContentPastTheEdgeAndSpringsBack) {
    ScrollView* view = tallView(true);
    EXPECT_FALSE(view->scrollChildren(0, -50));
    EXPECT_NEAR(view->getInnerContainer()->getTopInParent(), 100 - 100.0f / 3, 1e-3);

    view->scrollChildren(0, 100.0f / 3); // back to rest
    EXPECT_TRUE(press(150, 150));
    move(150, 130); // 20 down
    EXPECT_NEAR(view->getInnerContainer()->getTopInParent(), 80, 1e-3);
    release(150, 130);
    EXPECT_TRUE(view->isBouncing());
    EXPECT_NEAR(view->getBounceSpeed(), 100, 1e-3);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FALSE(view->isBouncing());
    EXPECT_NEAR(view->getInnerContainer()->getTopInParent(), 100, 1e-3);
}

// Auto-scroll on release depends on the time elapsed during the drag: with no frame in between
// there is none. After 0.02 s, a 70-point drag gives 70 / 0.02 = 3500, held at the 1000 cap, and
// the next frame moves the content up.
TEST_F(ScrollViewsTest, InertiaNeedsALongEnoughDragAndIsCapped) {
    ScrollView* view = tallView(false);
    EXPECT_TRUE(press(150, 110));
    move(150, 160);
    release(150, 160); // no frame passed: no slide time, no inertia
    EXPECT_FALSE(view->isAutoScrolling());

    view->scrollChildren(0, -500);
    EXPECT_TRUE(press(150, 110));
    frame(0.02f);
    move(150, 180);
    release(150, 180);
    ASSERT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getAutoScrollSpeed(), 1000); // 70 / 0.02 capped
    const float before = containerY(view);
    frame();
    EXPECT_GT(containerY(view), before);
}

// The button goes into the inner container while getChildren still reports it on the view. At rest
// its y of 250 maps to 250 - 200 + 100 = 150 on screen, so the press at (150, 150) lands on it.
TEST_F(ScrollViewsTest, AButtonInsideKeepsItsPressForSmallMoves) {
    ScrollView* view = tallView(false);
    Button* button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setSize(KTSize(80, 40));
    button->setPosition(KTPoint(50, 250));
    view->addChild(button);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildren()->objectAtIndex(0), button);
    EXPECT_EQ(button->getParent(), view->getInnerContainer());

    // A 4-point move keeps the press on the button and the content still. At 6 points the button
    // loses focus and the content moves the whole 6, from -200 to -194.
    EXPECT_TRUE(press(150, 150)); // the button, at the top of the view
    move(150, 154);
    EXPECT_TRUE(button->isFocused());
    EXPECT_EQ(containerY(view), -200);
    move(150, 156);
    EXPECT_FALSE(button->isFocused());
    EXPECT_NEAR(containerY(view), -194, 1e-3); // the ignored 4 points count too
    release(150, 156);
}

// Setting SCROLLVIEW_DIR_BOTH leaves the list vertical. Item heights 20 + 30 + 40 plus two gaps of
// 5 give an inner height of 100. Only the items after the first get a top margin of 5. The x of 50
// is the middle of the 100-wide list. An empty list's inner container takes the view's height, 60.
TEST_F(ScrollViewsTest, ListViewStacksItemsWithMarginsAndTracksTheTouchedItem) {
    ListView* list = ListView::create();
    list->setSize(KTSize(100, 60));
    list->setPosition(KTPoint(100, 100));
    list->setItemsMargin(5);
    list->setDirection(SCROLLVIEW_DIR_BOTH); // ignored
    EXPECT_EQ(list->getDirection(), SCROLLVIEW_DIR_VERTICAL);
    Widget* items[3] = {sizedWidget(50, 20), sizedWidget(50, 30), sizedWidget(50, 40)};
    for (Widget* item : items)
        list->pushBackItem(item);
    group->addWidget(list);
    frame();
    EXPECT_EQ(list->getInnerContainerSize().height, 100);
    auto margin = [](Widget* w) {
        return static_cast<LinearLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR))
            ->getMargin()
            .top;
    };
    EXPECT_EQ(margin(items[0]), 0);
    EXPECT_EQ(margin(items[1]), 5);
    EXPECT_EQ(margin(items[2]), 5);
    EXPECT_EQ(items[1]->getTopInParent(), items[0]->getBottomInParent() - 5);
    EXPECT_EQ(items[0]->getPosition().x, 50); // centred

    // A child of the second item reports the item.
    Widget* inner = sizedWidget(10, 10);
    inner->setPosition(KTPoint(0, 0));
    items[1]->addChild(inner);
    frame();
    KTPoint p = inner->convertToWorldSpace(KTPointZero);
    // Pressing a child of the second item selects the item that holds it, so the index is 1 rather
    // than anything tied to the child.
    EXPECT_TRUE(press(p.x, p.y));
    release(p.x, p.y);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);

    ListView* empty = ListView::create();
    empty->setSize(KTSize(100, 60));
    group->addWidget(empty);
    frame();
    EXPECT_EQ(empty->getInnerContainerSize().height, 60);
}

// A 250-point drag on the 480-wide view turns to page 1, firing one turn event, and the snap puts
// that page at x = 0. A 200-point drag snaps back to page 1. Dragging past the last or first page
// holds it at 0. Removing pages shrinks getPages, and the final drag runs with no pages left.
TEST_F(ScrollViewsTest, PageViewTurnsSnapsAndStopsAtTheEnds) {
    PageView* pages = PageView::create();
    pages->setSize(KTSize(480, 200));
    for (int i = 0; i < 3; ++i)
        pages->addPage(Layout::create());
    pages->addPage(Widget::create()); // not a container: ignored
    EXPECT_EQ(pages->getPages()->count(), 3u);
    group->addWidget(pages);
    PageEvents* events = hold(new PageEvents());
    events->autorelease();
    pages->addEventListenerPageView(events, pagevieweventselector(PageEvents::onTurn));
    auto pageX = [pages](unsigned int i) {
        return static_cast<Widget*>(pages->getPages()->objectAtIndex(i))->getPosition().x;
    };

    press(400, 100);
    move(150, 100); // 250 left
    release(150, 100);
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_NEAR(pageX(1), 0, 1e-3);
    EXPECT_EQ(events->turns, 1);

    press(400, 100);
    move(200, 100); // 200 left: back
    release(200, 100);
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_NEAR(pageX(1), 0, 1e-3);

    pages->scrollToPage(2);
    for (int i = 0; i < 15; ++i)
        frame();
    press(400, 100);
    move(100, 100); // last page dragged left: stops at the right boundary
    EXPECT_NEAR(pageX(2), 0, 1e-3);
    release(100, 100);

    pages->scrollToPage(0);
    for (int i = 0; i < 15; ++i)
        frame();
    press(100, 100);
    move(300, 100); // first page dragged right: stops at 0
    EXPECT_NEAR(pageX(0), 0, 1e-3);
    release(300, 100);

    pages->removeChild(static_cast<Widget*>(pages->getPages()->lastObject()));
    EXPECT_EQ(pages->getPages()->count(), 2u);
    pages->removeAllChildren();
    EXPECT_EQ(pages->getPages()->count(), 0u);
    press(100, 100);
    move(300, 100);
    release(300, 100);
}
