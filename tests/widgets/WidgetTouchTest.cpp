/*
 * Exercises widget touch handling inside the fixture's touch group: press, drag and release
 * sequences and the events a listener records, hit testing with overlapping, disabled, clipped and
 * removed widgets, percent sizes and positions, brightness hooks, child bookkeeping and cloning.
 * LookWidget logs which press-state hook fires as 'n', 'p' or 'd', so a test can check the look
 * changes alongside the listener's events. Coordinates given to press, move and release use the
 * fixture's bottom-left origin.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UILayout.h"
#include "kite/base/KTArray.h"

using namespace kite;
using namespace kite::ui;
using widgettest::TouchRecorder;

namespace {

// A touch-enabled widget of a given size that records its press looks.
class LookWidget : public Widget {
public:
    // Clearing looks last drops anything the hooks logged while the widget was being set up, so a
    // test sees only the looks its touches cause.
    static LookWidget* create(float w, float h) {
        auto* widget = new LookWidget();
        widget->init();
        widget->autorelease();
        widget->ignoreContentAdaptWithSize(false);
        widget->setSize(KTSize(w, h));
        widget->setTouchEnabled(true);
        widget->looks.clear();
        return widget;
    }
    std::vector<char> looks;

protected:
    void onPressStateChangedToNormal() override { looks.push_back('n'); }
    void onPressStateChangedToPressed() override { looks.push_back('p'); }
    void onPressStateChangedToDisabled() override { looks.push_back('d'); }
    Widget* createCloneInstance() override { return LookWidget::create(0, 0); }
};

class WidgetTouchTest : public widgettest::WidgetTest {};

} // namespace

TEST_F(WidgetTouchTest, PressDragOutAndReleaseEndsCancelled) {
    LookWidget* w = LookWidget::create(100, 50);
    w->setPosition(KTPoint(200, 200));
    group->addWidget(w);
    TouchRecorder* recorder = hold(new TouchRecorder());
    recorder->autorelease();
    recorder->listenTo(w);

    // The press at (210, 205) lands on the 100 by 50 widget placed at (200, 200); the second move
    // goes to (400, 400), off the widget, so the release there reports CANCELED instead of ENDED.
    EXPECT_TRUE(press(210, 205));
    move(220, 210);
    move(400, 400);
    release(400, 400);
    EXPECT_EQ(recorder->events, (std::vector<int>{TOUCH_EVENT_BEGAN, TOUCH_EVENT_MOVED,
                                                  TOUCH_EVENT_MOVED, TOUCH_EVENT_CANCELED}));
    // Only one pressed look and one normal look over the whole sequence, even though there were
    // two moves.
    EXPECT_EQ(w->looks, (std::vector<char>{'p', 'n'}));

    // Out and back in ends as a click.
    recorder->events.clear();
    EXPECT_TRUE(press(210, 205));
    move(400, 400);
    // Coming back inside before the release makes the end count as a click; only the last event is
    // checked because the drag's MOVED events are recorded too.
    move(205, 205);
    release(205, 205);
    EXPECT_EQ(recorder->events.back(), TOUCH_EVENT_ENDED);
}

TEST_F(WidgetTouchTest, TheTopmostWidgetTakesTheTouchAndDisabledOnesNever) {
    LookWidget* a = LookWidget::create(100, 100);
    LookWidget* b = LookWidget::create(100, 100);
    a->setPosition(KTPoint(300, 200));
    b->setPosition(KTPoint(350, 200));
    group->addWidget(a);
    group->addWidget(b);
    // b is added after a, so it sits above a where the two overlap and gets the press; a sees no
    // look change at all.
    EXPECT_TRUE(press(320, 200)); // overlap
    release(320, 200);
    EXPECT_EQ(b->looks, (std::vector<char>{'p', 'n'}));
    EXPECT_TRUE(a->looks.empty());

    EXPECT_FALSE(press(10, 10)); // nothing there: lower layers get it
    release(10, 10);

    // A disabled parent is not hit, but its children are offered the touch first.
    Layout* panel = Layout::create();
    panel->setSize(KTSize(200, 200));
    panel->setTouchEnabled(true);
    LookWidget* child = LookWidget::create(50, 50);
    child->setPosition(KTPoint(100, 100));
    panel->addChild(child);
    group->addWidget(panel);
    panel->setEnabled(false);
    // After setEnabled(false) on the panel, the child cannot claim the press either, as the false
    // result shows; enabling only the child lets it take the touch while the panel stays disabled.
    EXPECT_FALSE(press(100, 100));
    release(100, 100);
    child->setEnabled(true);
    EXPECT_TRUE(press(100, 100));
    release(100, 100);

    // With the group cleared, the point that b used to claim is now unclaimed.
    group->clear();
    EXPECT_FALSE(press(320, 200));
}

TEST_F(WidgetTouchTest, AWidgetRemovedByItsOwnEndedCallbackLivesThroughIt) {
    class Remover : public KTObject {
    public:
        void onTouch(KTObject* sender, WidgetTouchEvent event) {
            if (event == TOUCH_EVENT_ENDED)
                static_cast<Widget*>(sender)->removeFromParent();
        }
    };
    Button* button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setSize(KTSize(80, 40));
    button->setPosition(KTPoint(400, 240));
    group->addWidget(button);
    Remover* remover = hold(new Remover());
    remover->autorelease();
    // The listener removes the button from its parent while the group is still delivering the
    // ENDED event, so the button must outlive its own callback.
    button->addTouchEventListener(remover, toucheventselector(Remover::onTouch));
    EXPECT_TRUE(press(400, 240));
    release(400, 240); // the sanitizer catches a use after free here
    // The root widget has no children left, so the removal took effect.
    EXPECT_EQ(group->getRootWidget()->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, ATouchOutsideAClippingParentIsNotClaimed) {
    Layout* clip = Layout::create();
    clip->setSize(KTSize(100, 100));
    clip->setPosition(KTPoint(100, 100));
    clip->setClippingEnabled(true);
    LookWidget* inner = LookWidget::create(100, 100);
    inner->setPosition(KTPoint(80, 50)); // spans 130..230: sticks out to the right
    clip->addChild(inner);
    group->addWidget(clip);
    // (215, 150) hits the part of inner that lies outside the clipping layout's 100 by 100 area,
    // so the press is rejected; (150, 150) lies inside both.
    EXPECT_FALSE(press(215, 150));
    release(215, 150);
    EXPECT_TRUE(press(150, 150));
    EXPECT_TRUE(inner->isAffectedByClipping());
    release(150, 150);
}

TEST_F(WidgetTouchTest, PercentSizesAndPositionsFollowTheParent) {
    Layout* parent = Layout::create();
    parent->setSize(KTSize(400, 200));
    LookWidget* child = LookWidget::create(10, 10);
    child->setSizeType(SIZE_PERCENT);
    child->setSizePercent(KTPoint(0.5f, 0.25f));
    EXPECT_EQ(child->getSize().width, 10); // not on stage yet
    child->setPositionType(POSITION_PERCENT);
    child->setPositionPercent(KTPoint(0.5f, 0.5f));
    parent->addChild(child);
    group->addWidget(parent);
    // The percents apply once the child sits in a parent on stage: 0.5 and 0.25 of 400 by 200 give
    // 200 by 50, and a position of (0.5, 0.5) gives (200, 100).
    EXPECT_EQ(child->getSize().width, 200);
    EXPECT_EQ(child->getSize().height, 50);
    EXPECT_EQ(child->getPosition().x, 200);
    EXPECT_EQ(child->getPosition().y, 100);

    // The parent's width is set to 0 before an absolute position is set; the test expects both
    // percents to read 0 and not a division by zero.
    parent->setSize(KTSize(0, 100));
    child->setPositionType(POSITION_ABSOLUTE);
    child->setPosition(KTPoint(50, 50));
    EXPECT_EQ(child->getPositionPercent().x, 0);
    EXPECT_EQ(child->getPositionPercent().y, 0);
}

TEST_F(WidgetTouchTest, BrightnessHooksAndChildBookkeeping) {
    LookWidget* w = LookWidget::create(10, 10);
    w->setFocused(true);
    w->setBright(false);
    w->setBright(true);
    // setFocused(true) brings the pressed look, setBright(false) the disabled one and
    // setBright(true) the normal one, in that order.
    EXPECT_EQ(w->looks, (std::vector<char>{'p', 'd', 'n'}));

    Widget* parent = Widget::create();
    parent->addNode(KTNode::create());
    parent->addChild(Widget::create());
    // removeAllChildren drops only the widget children: the plain node added with addNode stays,
    // counted once by getNodes and once by the node-level child count.
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getNodes()->count(), 1u);
    EXPECT_EQ(static_cast<KTNode*>(parent)->KTNode::getChildrenCount(), 1u);
}

TEST_F(WidgetTouchTest, ClonesCopyPropertiesAndChildrenButNotTheListener) {
    Widget* model = Widget::create();
    model->setName("root");
    model->setActionTag(7);
    model->setColor(ktc3(10, 20, 30));
    model->setLayoutParameter(LinearLayoutParameter::create());
    TouchRecorder* recorder = hold(new TouchRecorder());
    recorder->autorelease();
    recorder->listenTo(model);
    for (const char* name : {"a", "b", "c"}) {
        Widget* child = Widget::create();
        child->setName(name);
        model->addChild(child);
    }
    // The clone copies the name, action tag, colour, layout parameter and child widgets, but not
    // the touch listener registered on the model.
    Widget* copy = model->clone();
    EXPECT_STREQ(copy->getName(), "root");
    EXPECT_EQ(copy->getActionTag(), 7);
    EXPECT_EQ(copy->getColor().g, 20);
    EXPECT_NE(copy->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), nullptr);
    ASSERT_EQ(copy->getChildrenCount(), 3u);
    // The third child keeps its name, so the children are copied in order.
    EXPECT_STREQ(static_cast<Widget*>(copy->getChildren()->objectAtIndex(2))->getName(), "c");
    // The children are new objects, not shared with the model.
    EXPECT_NE(copy->getChildren()->objectAtIndex(0), model->getChildren()->objectAtIndex(0));
    EXPECT_EQ(WidgetFinder::findWidgetByActionTag(copy, 7), copy);

    copy->setTouchEnabled(true);
    copy->ignoreContentAdaptWithSize(false);
    copy->setSize(KTSize(50, 50));
    copy->setPosition(KTPoint(100, 100));
    group->addWidget(copy);
    // The copy is made touchable and then pressed; the recorder listens only to the model, so it
    // records nothing.
    EXPECT_TRUE(press(100, 100));
    release(100, 100);
    EXPECT_TRUE(recorder->events.empty());
}
