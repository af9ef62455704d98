/*
 * Tests the text widgets: TextField length limits, password masking and events, Label sizing,
 * cloning and touch scaling, and atlas and bitmap-font labels. Typing goes straight into the
 * field's renderer through insertText, and events are checked after a frame. The bitmap-font case
 * writes its own page image and .fnt file into the test directory. TearDown purges the cached font
 * configurations so they do not outlive those files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "WidgetTestSupport.h"

#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UITextField.h"
#include "kite/labels/KTBMFontConfiguration.h"
#include "kite/labels/KTLabelBMFont.h"
#include "kite/labels/KTLabelTTF.h"

using namespace kite;
using namespace kite::ui;

namespace {

// Records each text-field event type in order.
class FieldEvents : public KTObject {
public:
    void onField(KTObject*, TextFiledEventType e) { events.push_back(e); }
    std::vector<int> events;
};

class TextWidgetsTest : public widgettest::WidgetTest {
protected:
    void TearDown() override {
        ktPurgeBMFontConfigurations();
        WidgetTest::TearDown();
    }
    // Glyphs 65 and 66 ('A' and 'B') each advance 8, so "AB" measures 16 wide.
    std::string font() {
        solidImage("page.png", 32, 32, ktColor4B{255, 255, 255, 255});
        const std::string path = (dir / "font.fnt").string();
        std::ofstream(path) << "common lineHeight=16 base=12 scaleW=32 scaleH=32 pages=1\n"
                               "page id=0 file=\"page.png\"\n"
                               "chars count=2\n"
                               "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 "
                               "xadvance=8\n"
                               "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 "
                               "xadvance=8\n";
        return path;
    }
    // Inserting through the renderer makes the field's length limit and password handling run as
    // they would for typed input.
    UICCTextField* typeInto(TextField* field, const char* text) {
        UICCTextField* inner = field->getTextFieldRenderer();
        inner->insertText(text, static_cast<int>(std::strlen(text)));
        return inner;
    }
};

} // namespace

// With room for 5, "abc" then "defg" keeps only "de" of the second insert, and once the field is
// full "x" is refused. Limits count characters, not bytes. The same cut applies when text is set,
// or the limit lowered, after the fact.
TEST_F(TextWidgetsTest, TextFieldMaxLengthCountsWholeCharacters) {
    TextField* field = TextField::create();
    group->addWidget(field);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    typeInto(field, "abc");
    typeInto(field, "defg");
    EXPECT_STREQ(field->getStringValue(), "abcde");
    typeInto(field, "x");
    EXPECT_STREQ(field->getStringValue(), "abcde");

    // Three 3-byte characters into room for two: two whole characters, never a piece.
    field->setText("");
    field->setMaxLength(2);
    typeInto(field, "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89");
    EXPECT_STREQ(field->getStringValue(), "\xe4\xb8\x80\xe4\xba\x8c");
    // Mixed widths: an ASCII letter and a 2-byte letter fill the last two places.
    field->setText("");
    field->setMaxLength(3);
    typeInto(field, "a\xc3\xa9zz");
    EXPECT_STREQ(field->getStringValue(), "a\xc3\xa9z");

    // setText and setMaxLength cut after whole characters too.
    field->setMaxLength(10);
    field->setText("\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89");
    field->setMaxLength(2);
    EXPECT_STREQ(field->getStringValue(), "\xe4\xb8\x80\xe4\xba\x8c");
    field->setMaxLength(20);
    field->setText("abcdef");
    field->setMaxLength(3);
    EXPECT_STREQ(field->getStringValue(), "abc");

    // A typed newline is never cut or refused by the length check.
    EXPECT_FALSE(field->getTextFieldRenderer()->onFieldInsertText(nullptr, "\n", 1));
}

// The mask has one character per byte: two letters show "**" and three bytes show "***", while
// getStringValue keeps the real text. Each refused style text leaves "#" in place. Insert and
// delete-backward events arrive after a frame, and a fresh clone keeps the default placeholder.
TEST_F(TextWidgetsTest, TextFieldPasswordMaskAndEvents) {
    TextField* field = TextField::create();
    group->addWidget(field);
    FieldEvents* events = hold(new FieldEvents());
    events->autorelease();
    field->addEventListenerTextField(events, textfieldeventselector(FieldEvents::onField));
    field->setPasswordEnabled(true);
    UICCTextField* inner = typeInto(field, "ab");
    EXPECT_STREQ(inner->KTLabelTTF::getString(), "**");
    EXPECT_STREQ(field->getStringValue(), "ab");
    field->setText("\xe4\xb8\x80");
    EXPECT_STREQ(inner->KTLabelTTF::getString(), "***");

    field->setPasswordStyleText("#");
    EXPECT_STREQ(inner->getPasswordStyleText(), "#");
    for (const char* refused : {"##", "", " ", "\xc3"}) {
        field->setPasswordStyleText(refused);
        EXPECT_STREQ(inner->getPasswordStyleText(), "#") << refused;
    }

    frame();
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events.back(), TEXTFIELD_EVENT_INSERT_TEXT);
    events->events.clear();
    inner->deleteBackward();
    frame();
    EXPECT_EQ(events->events, (std::vector<int>{TEXTFIELD_EVENT_DELETE_BACKWARD}));

    TextField* copy = static_cast<TextField*>(TextField::create()->clone());
    EXPECT_STREQ(copy->getPlaceHolder(), "input words here");
}

// The label's size follows its renderer's content size. The clone reports font size 12, not the
// 12.7 set directly on the renderer. Empty text in a fixed-size label leaves the renderer's scale
// at 1. With touch scaling on, a press scales the text to 1.5 and a release brings it back to 1.
TEST_F(TextWidgetsTest, LabelFitsItsTextAndClonesTheStoredFont) {
    Label* label = Label::create();
    label->setText("Hello");
    EXPECT_GT(label->getSize().width, 0);
    EXPECT_EQ(label->getSize().width, label->getVirtualRenderer()->getContentSize().width);
    auto* text = static_cast<KTLabelTTF*>(label->getVirtualRenderer());
    text->setFontSize(12.7f);
    Label* copy = static_cast<Label*>(label->clone());
    EXPECT_EQ(copy->getFontName(), "Thonburi");
    EXPECT_EQ(copy->getFontSize(), 12);
    EXPECT_STREQ(copy->getStringValue(), "Hello");

    Label* empty = Label::create();
    empty->ignoreContentAdaptWithSize(false);
    empty->setSize(KTSize(50, 20));
    empty->setText("");
    EXPECT_EQ(empty->getVirtualRenderer()->getScaleX(), 1.0f);

    label->setTouchEnabled(true);
    label->setTouchScaleChangeEnabled(true);
    label->setPosition(KTPoint(400, 240));
    group->addWidget(label);
    press(400, 240);
    EXPECT_FLOAT_EQ(text->getScaleX(), 1.5f);
    release(400, 240);
    EXPECT_FLOAT_EQ(text->getScaleX(), 1.0f);
}

// The atlas draws four 10-wide characters, so its width is 40. The bitmap label measures 0 until a
// font file is set. Setting the same file again builds a new renderer but keeps the text. A null
// text is ignored and an empty font path keeps the old font, while empty text brings the width
// back to 0.
TEST_F(TextWidgetsTest, AtlasAndBitmapFontLabels) {
    LabelAtlas* atlas = LabelAtlas::create();
    group->addWidget(atlas);
    frame(); // draws nothing and does not fail before its map is set
    // An all-white 100 x 10 RGBA image serves as the character map.
    std::vector<unsigned char> digits(100 * 10 * 4, 255);
    const std::string map = (dir / "digits.png").string();
    ASSERT_TRUE(ktWritePNGFile(map, digits.data(), 100, 10, false));
    atlas->setProperty("0909", map, 10, 10, "0");
    EXPECT_EQ(atlas->getSize().width, 40);
    frame();

    LabelBMFont* label = LabelBMFont::create();
    label->setText("AB");
    EXPECT_EQ(label->getSize().width, 0);
    const std::string fnt = font();
    label->setFntFile(fnt.c_str());
    KTNode* first = label->getVirtualRenderer();
    EXPECT_EQ(label->getSize().width, 16);
    label->setFntFile(fnt.c_str());
    EXPECT_NE(label->getVirtualRenderer(), first);
    EXPECT_STREQ(label->getStringValue(), "AB");
    label->setText(nullptr);
    EXPECT_STREQ(label->getStringValue(), "AB");
    label->setFntFile("");
    EXPECT_EQ(label->getSize().width, 16);
    label->setText("");
    EXPECT_EQ(label->getSize().width, 0);
}
