/*
 * Drives the labels demo scene through its fixture. It checks the bitmap title, the wide second
 * label and the text field's prompt. It then clicks the field, types through the shared IME
 * dispatcher, and ends typing either with a newline or with a click elsewhere. KeyboardView
 * records the keyboard state that the field asks of the view, so the tests read `shown` to tell
 * whether typing is active.
 */
#include <gtest/gtest.h>

#include "app/DemoSceneTest.h"

#include "kite/director/KTDirector.h"
#include "kite/input/KTIMEDispatcher.h"
#include "kite/labels/KTLabelBMFont.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/labels/KTTextFieldTTF.h"
#include "proj.linux/KiteDemoLayer.h"
#include "proj.linux/LabelsDemoLayer.h"

using namespace kite;

namespace {

class KeyboardView : public kitetest::TestGLView {
public:
    // Only stores the request, which gives the tests a flag they can read after each click or
    // keystroke.
    void setIMEKeyboardState(bool open) override { shown = open; }
    bool shown = false;
};

using LabelsDemoTest = apptest::DemoSceneTest<LabelsDemoLayer, KeyboardView>;

} // namespace

TEST_F(LabelsDemoTest, ShowsABitmapTitleAndAChineseLabel) {
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->getTitle(), nullptr) << "fonts/kite_demo.fnt missing from the bundle";
    EXPECT_STREQ(demo->getTitle()->getString(), "Kite labels: bitmap font");
    EXPECT_GT(demo->getTitle()->getContentSize().width, 200);
    ASSERT_NE(demo->getChineseLabel(), nullptr);
    EXPECT_GT(demo->getChineseLabel()->getContentSize().width, 150);
    // The qualified call reads the text as the label base class holds it, bypassing any override
    // of getString in the field.
    EXPECT_STREQ(demo->getField()->KTLabelTTF::getString(), "Click here and type");
}

TEST_F(LabelsDemoTest, AClickOnTheFieldTakesTypingUntilReturn) {
    ASSERT_NE(demo, nullptr);
    KTTextFieldTTF* field = demo->getField();
    click(demo->getFieldCentre());
    EXPECT_TRUE(view->shown);
    KTIMEDispatcher* ime = KTIMEDispatcher::sharedDispatcher();
    ime->dispatchInsertText("Kite ", 5);
    // Six bytes in one insert; the backward delete that follows is expected to drop the last three
    // of them together, not a single byte.
    ime->dispatchInsertText("\xe9\xa3\x8e\xe7\xad\x9d", 6);
    ime->dispatchDeleteBackward();
    EXPECT_STREQ(field->getString(), "Kite \xe9\xa3\x8e");
    // A newline is taken as the end of typing, so the field hands the keyboard back and `shown`
    // drops to false.
    ime->dispatchInsertText("\n", 1);
    EXPECT_FALSE(view->shown);

    // A click elsewhere also ends the typing, and still reaches the sky.
    click(demo->getFieldCentre());
    EXPECT_TRUE(view->shown);
    ktColor3B start = layer->getSky()->getStartColor();
    // A point near the corner, away from the field: it must close the keyboard and also change the
    // sky's start colour, so the touch is not swallowed.
    click(KTPoint(5, 5));
    EXPECT_FALSE(view->shown);
    EXPECT_NE(layer->getSky()->getStartColor().r, start.r);
}
