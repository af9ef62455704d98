/*
 * Drives the editor widgets Button, CheckBox, ImageView, LoadingBar and Slider through a widget
 * group, with touches and frames from the widget test fixture and solid-colour images written for
 * each case. Each test builds a widget, loads images, then checks sizes, scales, visibility and
 * the events fired. An Events object collects what the check box and slider listeners report, so
 * the order and count of events can be compared. Several cases pin behaviour with no image or zero
 * size, where the widgets must leave scale at 1 and not divide by zero.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"

#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using namespace kite::ui;

namespace {

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kGreen{0, 255, 0, 255};

// A listener target: records each check box event type and, for each slider event, the slider's
// percent at the moment it fires.
class Events : public KTObject {
public:
    void onCheck(KTObject*, CheckBoxEventType e) { checks.push_back(e); }
    void onSlide(KTObject* sender, SliderEventType) {
        percents.push_back(static_cast<Slider*>(sender)->getPercent());
    }
    std::vector<int> checks;
    std::vector<int> percents;
};

class ControlsTest : public widgettest::WidgetTest {
protected:
    // The fixture holds the object and it is autoreleased, so it lives to the end of the test
    // while the widget keeps only a raw selector target.
    Events* events() {
        Events* e = hold(new Events());
        e->autorelease();
        return e;
    }
};

} // namespace

TEST_F(ControlsTest, ButtonPressLooksAndZoom) {
    Button* button = Button::create();
    button->loadTextureNormal(solidImage("n.png", 40, 20, kRed).c_str());
    EXPECT_EQ(button->getSize().width, 40); // follows the normal image
    button->setPosition(KTPoint(400, 240));
    group->addWidget(button);
    KTNode* normal = button->getNormalRenderer();

    // No pressed image: the normal one grows by 0.1 even with the zoom off.
    EXPECT_TRUE(press(400, 240));
    // The normal image is scaled up at once on press, with no animation to wait for.
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.1f);
    EXPECT_TRUE(button->getPressedRenderer()->isVisible());
    release(400, 240);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.0f);

    button->loadTexturePressed(solidImage("p.png", 40, 20, kGreen).c_str());
    button->setPressedActionEnabled(true);
    EXPECT_TRUE(press(400, 240));
    EXPECT_FALSE(normal->isVisible());
    for (int i = 0; i < 6; ++i) // the 0.05 s zoom is over
        frame();
    // With a pressed image the normal one is hidden and the pressed one zooms; six frames of 1/60
    // s outlast the zoom, so its scale settles at 1.1 within 1e-4.
    EXPECT_NEAR(button->getPressedRenderer()->getScaleX(), 1.1f, 1e-4);
    release(400, 240);
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_NEAR(normal->getScaleX(), 1.0f, 1e-4);

    button->setBright(false);
    // A button that is not bright shows its disabled image.
    EXPECT_EQ(button->getVirtualRenderer(), button->getDisabledRenderer());
}

TEST_F(ControlsTest, ButtonNineSliceKeepsTheIgnoreSettingAndClonesTheTitle) {
    Button* button = Button::create();
    button->loadTextures(solidImage("n.png", 30, 30, kRed).c_str(), "", "");
    button->loadTextureNormal("");           // ignored
    button->loadTextureDisabled("frame", 7); // unknown kind: stored, loads nothing
    button->setScale9Enabled(true);
    // Turning nine-slice on clears the ignore setting, and a later request to set it is refused
    // while nine-slice stays on.
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    button->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    EXPECT_NE(dynamic_cast<extension::KTScale9Sprite*>(button->getNormalRenderer()), nullptr);
    button->setSize(KTSize(90, 40));
    // The nine-slice image takes the set size as its content size rather than being scaled.
    EXPECT_EQ(button->getNormalRenderer()->getContentSize().width, 90);
    button->setScale9Enabled(false);
    // Turning nine-slice off restores the ignore setting the button had before.
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());

    button->setTitleText("Go");
    button->setTitleColor(ktc3(1, 2, 3));
    button->setTitleFontSize(18);
    // The clone carries the title text, colour and font size.
    auto* copy = static_cast<Button*>(button->clone());
    EXPECT_STREQ(copy->getTitleText(), "Go");
    EXPECT_EQ(copy->getTitleColor().b, 3);
    EXPECT_EQ(copy->getTitleFontSize(), 18);

    // A size with no texture leaves the image at scale 1.
    Button* empty = Button::create();
    empty->ignoreContentAdaptWithSize(false);
    empty->setSize(KTSize(50, 50));
    EXPECT_EQ(empty->getNormalRenderer()->getScaleX(), 1.0f);
}

TEST_F(ControlsTest, CheckBoxTogglesOnACompletedTap) {
    CheckBox* box = CheckBox::create();
    const std::string bg = solidImage("bg.png", 30, 30, kRed);
    const std::string cross = solidImage("x.png", 30, 30, kGreen);
    // The same two images fill all five slots, so the test depends on which slot is visible, not
    // on the colours.
    box->loadTextures(bg.c_str(), bg.c_str(), cross.c_str(), bg.c_str(), cross.c_str());
    box->setPosition(KTPoint(100, 100));
    group->addWidget(box);
    Events* e = events();
    box->addEventListenerCheckBox(e, checkboxselectedeventselector(Events::onCheck));
    EXPECT_FALSE(box->getSelectedState());

    press(100, 100);
    release(100, 100);
    EXPECT_TRUE(box->getSelectedState());
    press(100, 100);
    // Dragging off the box before release cancels the tap, so the state stays selected and no
    // event fires.
    move(300, 300);
    release(300, 300);
    EXPECT_TRUE(box->getSelectedState());
    press(100, 100);
    release(100, 100);
    // Three taps were started but only two completed, giving one selected and one unselected
    // event.
    EXPECT_EQ(e->checks,
              (std::vector<int>{CHECKBOX_STATE_EVENT_SELECTED, CHECKBOX_STATE_EVENT_UNSELECTED}));

    box->setSelectedState(true);
    box->setBright(false);
    // Selected and not bright shows image 4 and hides image 2; bright again brings image 2 back.
    EXPECT_TRUE(box->getImage(4)->isVisible());
    EXPECT_FALSE(box->getImage(2)->isVisible());
    box->setBright(true);
    EXPECT_TRUE(box->getImage(2)->isVisible());
    EXPECT_TRUE(static_cast<CheckBox*>(box->clone())->getSelectedState());
}

TEST_F(ControlsTest, ImageViewStretchesNineSliceThroughItsPreferredSize) {
    ImageView* image = ImageView::create();
    image->loadTexture("");
    image->ignoreContentAdaptWithSize(false);
    image->setSize(KTSize(80, 80));
    EXPECT_EQ(image->getVirtualRenderer()->getScaleX(), 1.0f); // nothing loaded
    image->loadTexture(solidImage("i.png", 40, 20, kRed).c_str());
    // The 40 by 20 image is stretched to the 80 by 80 size: 80 / 40 = 2 across, 80 / 20 = 4 down.
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleY(), 4.0f);
    image->setScale9Enabled(true);
    image->setSize(KTSize(100, 60));
    EXPECT_EQ(image->getVirtualRenderer()->getContentSize().width, 100);
    // In nine-slice mode the size goes into content size, so the scale stays at 1.
    EXPECT_EQ(image->getVirtualRenderer()->getScaleX(), 1.0f);
}

TEST_F(ControlsTest, LoadingBarPercentBoundsAndDirections) {
    LoadingBar* bar = LoadingBar::create();
    bar->setPercent(40); // no length yet: dropped
    EXPECT_EQ(bar->getPercent(), 100);
    bar->loadTexture(solidImage("bar.png", 200, 20, kRed).c_str());
    bar->setPercent(101);
    bar->setPercent(-1);
    // Values above 100 and below 0 are rejected, not clamped, and the percent stays at 100.
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(25);
    auto* sprite = static_cast<KTSprite*>(bar->getVirtualRenderer());
    // 25 % of the 200-wide image leaves a 50-wide texture rect.
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 50);
    // The bar is 200 wide around its centre, so growing from the left puts the sprite at -100.
    EXPECT_EQ(sprite->getPosition().x, -100);
    bar->setPercent(0);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 0);

    bar->setDirection(LoadingBarTypeRight);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(sprite->getAnchorPoint().x, 1);
    // Growing from the right mirrors the sprite and anchors it at its right edge, at +100.
    EXPECT_EQ(sprite->getPosition().x, 100);
    bar->setDirection(5);
    // An unknown direction value changes nothing.
    EXPECT_EQ(sprite->getPosition().x, 100);

    bar->setDirection(LoadingBarTypeRight);
    bar->setPercent(50);
    bar->setScale9Enabled(true);
    bar->setSize(KTSize(300, 30));
    // In nine-slice mode 50 % of a 300-wide bar gives a content width of 150.
    EXPECT_EQ(bar->getVirtualRenderer()->getContentSize().width, 150);
    EXPECT_EQ(bar->getVirtualRenderer()->getScaleX(), 1.0f); // nine-slice is never mirrored

    // A bar without an image or size never divides by its zero width.
    LoadingBar* empty = LoadingBar::create();
    empty->ignoreContentAdaptWithSize(false);
    empty->setSize(KTSize(100, 10));
    empty->setPercent(30);
    // A bar with size but no image keeps the percent it is given.
    EXPECT_EQ(empty->getPercent(), 30);
}

TEST_F(ControlsTest, SliderFollowsTouchesAndClamps) {
    Slider* slider = Slider::create();
    slider->loadBarTexture(solidImage("track.png", 200, 10, kRed).c_str());
    slider->loadProgressBarTexture(solidImage("fill.png", 200, 10, kGreen).c_str());
    slider->setPosition(KTPoint(400, 240));
    group->addWidget(slider);
    Events* e = events();
    slider->addEventListenerSlider(e, sliderpercentchangedselector(Events::onSlide));

    EXPECT_TRUE(press(400, 240));
    // A press at the centre of a 200-wide track is 50 %, and the ball moves to the track's centre
    // at x 0.
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_EQ(slider->getBallNode()->getPosition().x, 0);
    move(399.8f, 240); // 49.9 % of the way: truncated
    // (399.8 - 300) / 200 = 0.499, which is truncated to 49 rather than rounded.
    EXPECT_EQ(slider->getPercent(), 49);
    move(100, 500); // far outside: still followed, clamped
    EXPECT_EQ(slider->getPercent(), 0);
    // x 100 is left of the track's start at 300, so the percent clamps to 0 and the ball to the
    // left end at -100.
    EXPECT_EQ(slider->getBallNode()->getPosition().x, -100);
    release(100, 500);
    // One event per touch that changed the percent; the release adds none.
    EXPECT_EQ(e->percents, (std::vector<int>{50, 49, 0}));

    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    // setPercent clamps 150 to 100 but fires no event, so the count stays at 3.
    EXPECT_EQ(e->percents.size(), 3u);

    Slider* empty = Slider::create(); // zero-length track: no division by zero
    // A slider with no track image reports 0 for any position.
    EXPECT_EQ(empty->getPercentAtPosition(10), 0.0f);
    empty->ignoreContentAdaptWithSize(false);
    empty->setSize(KTSize(100, 10));
    EXPECT_EQ(empty->getVirtualRenderer()->getScaleX(), 1.0f);
}
