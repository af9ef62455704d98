/*
 * Tests a TTF text field driven by the IME dispatcher. KeyboardView stands in for the platform
 * keyboard, text and Backspace arrive through the shared dispatcher, and a Refuser delegate vetoes
 * chosen steps. Each test makes its fields through field(); the fixture keeps them and releases
 * them in TearDown before detaching the view. The field keeps its input apart from what its label
 * draws, so shown() reads the label's own string to see the placeholder, bullets or input.
 */
#include <gtest/gtest.h>

#include "sprites/SpritesTestSupport.h"

#include <string>
#include <vector>

#include "kite/director/KTDirector.h"
#include "kite/input/KTIMEDispatcher.h"
#include "kite/labels/KTTextFieldDelegate.h"
#include "kite/labels/KTTextFieldTTF.h"

using namespace kite;
using kitetest::readPixels;

namespace {

// Remembers whether the platform keyboard is shown.
class KeyboardView : public kitetest::TestGLView {
public:
    // Records the keyboard state the field asks for, so tests can see when Return or
    // releaseKeyboard closes it.
    void setIMEKeyboardState(bool open) override { shown = open; }
    bool shown = false;
};

// Refuses what it is told to and writes down what it is asked.
class Refuser : public KTTextFieldDelegate {
public:
    bool onFieldTakesKeyboard(KTTextFieldTTF*) override { return refuseTake; }
    bool onFieldGivesUpKeyboard(KTTextFieldTTF*) override { return refuseGiveUp; }
    // Logs every insert offered. refuseText vetoes anything but a lone newline and refuseNewline
    // vetoes only a lone newline, so the two can be tested apart: with refuseText set, "ab" is
    // vetoed but "\n" is not.
    bool onFieldInsertText(KTTextFieldTTF*, const char* text, int len) override {
        inserts.emplace_back(text, static_cast<size_t>(len));
        return refuseText && std::string(text, static_cast<size_t>(len)) != "\n"
                   ? true
                   : (refuseNewline && std::string(text, static_cast<size_t>(len)) == "\n");
    }
    // Receives the bytes about to be removed, so a test can check that a whole UTF-8 character is
    // offered.
    bool onFieldDeleteBackward(KTTextFieldTTF*, const char* text, int len) override {
        deletes.emplace_back(text, static_cast<size_t>(len));
        return refuseDelete;
    }
    bool onFieldDraw(KTTextFieldTTF*) override { return refuseDraw; }

    // Each flag, when set, makes its matching callback return true, which the tests treat as a
    // veto.
    bool refuseTake = false, refuseGiveUp = false, refuseText = false, refuseNewline = false;
    bool refuseDelete = false, refuseDraw = false;
    std::vector<std::string> inserts, deletes;
};

class TextFieldTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        SpritesGLTest::SetUp();
        view = new KeyboardView();
        director->setOpenGLView(view);
    }
    // Fields made by field() are released here, before the view is detached from the director.
    void TearDown() override {
        for (KTTextFieldTTF* field : fields)
            field->release();
        director->setOpenGLView(nullptr);
        SpritesGLTest::TearDown();
    }
    // Starts with empty input so the placeholder shows first; the pointer is kept in fields for
    // TearDown to release.
    KTTextFieldTTF* field(const char* placeholder = "name") {
        KTTextFieldTTF* f = new KTTextFieldTTF();
        EXPECT_TRUE(f->initWithString("", "Helvetica", 24));
        f->setPlaceholder(placeholder);
        fields.push_back(f);
        return f;
    }
    // Sends the whole string as one insert call with its byte length, the way an IME commit would.
    static void type(const char* text) {
        KTIMEDispatcher::sharedDispatcher()->dispatchInsertText(text,
                                                                static_cast<int>(strlen(text)));
    }
    // Deletes backward in whichever field currently holds the keyboard.
    static void erase() { KTIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
    // What the label shows (input, bullets or placeholder).
    static std::string shown(KTTextFieldTTF* f) { return f->KTLabelTTF::getString(); }

    KeyboardView* view = nullptr;
    std::vector<KTTextFieldTTF*> fields;
};

} // namespace

TEST_F(TextFieldTest, TypingInsertsUntilReturn) {
    KTTextFieldTTF* name = field();
    EXPECT_EQ(shown(name), "name");
    ASSERT_TRUE(name->requestKeyboard());
    EXPECT_TRUE(view->shown);

    // The field stops at the newline: "ab" goes in, Return ends editing, and "cd" is dropped.
    type("ab\ncd");
    EXPECT_STREQ(name->getString(), "ab");
    EXPECT_STREQ(name->getInputText(), "ab");
    EXPECT_EQ(name->getCharCount(), 2);
    EXPECT_EQ(shown(name), "ab");
    // Return gave the keyboard back; nothing more arrives.
    EXPECT_FALSE(view->shown);
    // With the keyboard released, "x" reaches no field.
    type("x");
    EXPECT_STREQ(name->getString(), "ab");

    // A lone Return changes no text.
    ASSERT_TRUE(name->requestKeyboard());
    type("\n");
    EXPECT_STREQ(name->getString(), "ab");
    EXPECT_FALSE(view->shown);
}

TEST_F(TextFieldTest, DeletesWholeCharacters) {
    KTTextFieldTTF* name = field();
    ASSERT_TRUE(name->requestKeyboard());
    // Three characters of one, two and three UTF-8 bytes, six bytes in all.
    type("a\xc3\xa9\xe4\xbd\xa0");
    EXPECT_EQ(name->getCharCount(), 3);
    // Each erase removes the last character's whole byte sequence, here its three bytes.
    erase();
    EXPECT_STREQ(name->getString(), "a\xc3\xa9");
    EXPECT_EQ(name->getCharCount(), 2);
    erase();
    EXPECT_STREQ(name->getString(), "a");
    EXPECT_EQ(name->getCharCount(), 1);
    erase();
    EXPECT_STREQ(name->getString(), "");
    EXPECT_EQ(name->getCharCount(), 0);
    // Once the input is empty, the label falls back to the placeholder.
    EXPECT_EQ(shown(name), "name");
    // Erasing an empty field leaves it empty.
    erase();
    EXPECT_STREQ(name->getString(), "");

    // Stray continuation bytes never reach past the start.
    name->setString("\xa9\xa9");
    // Two continuation bytes with no lead byte count as zero characters, yet one erase clears
    // both.
    EXPECT_EQ(name->getCharCount(), 0);
    erase();
    EXPECT_STREQ(name->getString(), "");
}

TEST_F(TextFieldTest, DelegateIsAskedBeforeEachStep) {
    Refuser refuser;
    KTTextFieldTTF* name = field();
    name->setDelegate(&refuser);
    EXPECT_EQ(name->getDelegate(), &refuser);

    // A vetoed take leaves the keyboard closed and makes requestKeyboard return false.
    refuser.refuseTake = true;
    EXPECT_FALSE(name->requestKeyboard());
    EXPECT_FALSE(view->shown);
    refuser.refuseTake = false;
    ASSERT_TRUE(name->requestKeyboard());

    // Refusing the text also keeps its Return from ending the editing.
    refuser.refuseText = true;
    // The delegate sees "ab" and vetoes it; the trailing newline is never offered, as the inserts
    // log shows.
    type("ab\n");
    EXPECT_STREQ(name->getString(), "");
    EXPECT_TRUE(view->shown);
    EXPECT_EQ(refuser.inserts, (std::vector<std::string>{"ab"}));
    refuser.refuseText = false;
    refuser.refuseNewline = true;
    // This time the text goes in, but the vetoed Return keeps the keyboard open.
    type("\xc3\xa9\n");
    EXPECT_STREQ(name->getString(), "\xc3\xa9");
    EXPECT_TRUE(view->shown);

    refuser.refuseDelete = true;
    erase();
    EXPECT_STREQ(name->getString(), "\xc3\xa9");
    // The vetoed delete was offered both bytes of the last character.
    EXPECT_EQ(refuser.deletes.back(), "\xc3\xa9");

    // A second field cannot take the keyboard while the first refuses to give it up.
    KTTextFieldTTF* other = field();
    refuser.refuseGiveUp = true;
    // Taking the keyboard needs the current holder to give it up first, so both calls fail and the
    // dispatcher still points at name.
    EXPECT_FALSE(other->requestKeyboard());
    EXPECT_FALSE(name->releaseKeyboard());
    EXPECT_EQ(KTIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), name);
    refuser.refuseGiveUp = false;
    EXPECT_TRUE(other->requestKeyboard());
    type("z");
    EXPECT_STREQ(other->getString(), "z");
    EXPECT_TRUE(other->releaseKeyboard());
    EXPECT_FALSE(view->shown);
}

TEST_F(TextFieldTest, MasksInputWithABulletPerByte) {
    KTTextFieldTTF* secret = field();
    // Each input byte shows as one bullet: "abc" shows three and the two-byte character shows two,
    // while getString keeps the real text.
    secret->setString("abc");
    secret->setMaskInput(true);
    EXPECT_TRUE(secret->isMaskInput());
    EXPECT_EQ(shown(secret), "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
    EXPECT_STREQ(secret->getString(), "abc");
    secret->setString("\xc3\xa9");
    EXPECT_EQ(shown(secret), "\xe2\x80\xa2\xe2\x80\xa2");
    secret->setMaskInput(false);
    EXPECT_EQ(shown(secret), "\xc3\xa9");
    // A null string clears the input and brings the placeholder back.
    secret->setString(nullptr);
    EXPECT_EQ(shown(secret), "name");
    secret->setPlaceholder("pin");
    EXPECT_EQ(shown(secret), "pin");
    EXPECT_STREQ(secret->getPlaceholder(), "pin");
}

// The placeholder draws in its grey, typed text in the field's colour.
TEST_F(TextFieldTest, DrawsThePlaceholderInGrey) {
    Refuser refuser;
    KTTextFieldTTF* name = field("Name");
    name->setAnchorPoint(KTPointZero);
    name->setPosition(KTPoint(20, 20));
    // Returns the pixel with the largest channel sum over the area the field is drawn on.
    auto brightest = [] {
        ktColor4B best{0, 0, 0, 0};
        for (const ktColor4B& c : readPixels(0, 0, 300, 100))
            if (c.r + c.g + c.b > best.r + best.g + best.b)
                best = c;
        return best;
    };
    kitetest::clearColor(0, 0, 0, 1);
    name->visit();
    ktColor4B grey = brightest();
    // The placeholder draws near grey 127, while getColor still reports full red for the field
    // itself.
    EXPECT_NEAR(grey.r, 127, 3);
    EXPECT_NEAR(grey.b, 127, 3);
    EXPECT_EQ(name->getColor().r, 255);

    name->setString("Kim");
    kitetest::clearColor(0, 0, 0, 1);
    name->visit();
    EXPECT_GT(brightest().r, 240);

    name->setDelegate(&refuser);
    // A true from onFieldDraw stops the field from drawing, so nothing lights up.
    refuser.refuseDraw = true;
    kitetest::clearColor(0, 0, 0, 1);
    name->visit();
    EXPECT_EQ(brightest().r, 0);
}
