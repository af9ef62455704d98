// Keyboard text through the Linux layer: SDL text-input events reach the input-method
// dispatcher while a text field has the keyboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTIMEDispatcher.h"
#include "kite/labels/KTTextFieldTTF.h"
#include "kite/platform/linux/KTDirectorCaller.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/platform/linux/KTTextInput.h"

using namespace kite;

namespace {

// Records the name of each keyboard notification in arrival order, and whether every one so far
// carried zero begin and end rectangles.
class Notices : public KTIMEDelegate {
public:
    void keyboardWillShow(KTIMEKeyboardInfo& i) override { note("will show", i); }
    void keyboardDidShow(KTIMEKeyboardInfo& i) override { note("did show", i); }
    void keyboardWillHide(KTIMEKeyboardInfo& i) override { note("will hide", i); }
    void keyboardDidHide(KTIMEKeyboardInfo& i) override { note("did hide", i); }
    void note(const char* what, const KTIMEKeyboardInfo& info) {
        log.push_back(what);
        zero = zero && info.begin.equals(KTRectZero) && info.end.equals(KTRectZero);
    }
    std::vector<std::string> log;
    bool zero = true;
};

// Any type other than SDL_TEXTINPUT fills the editing text. Copying one byte less than the buffer
// keeps the zeroed last byte as the terminator, so overlong text is cut.
SDL_Event textEvent(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    else
        strncpy(e.edit.text, text, sizeof(e.edit.text) - 1);
    return e;
}

// Only the type and key symbol are set; repeat stays 0 unless the caller sets it.
SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

} // namespace

TEST(TextInputTest, SDLTextReachesTheFieldWithTheKeyboard) {
    // The last argument 0 keeps any video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KTEGLViewOptions options;
    options.width = 320;
    options.height = 240;
    options.hidden = true;
    options.vsync = false;
    KTEGLView* view = KTEGLView::createWithOptions(options);
    ASSERT_NE(view, nullptr);
    KTPoolManager::sharedPoolManager()->push();
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(view);
    // Text input is off until a field asks for the keyboard.
    EXPECT_FALSE(SDL_IsTextInputActive());

    Notices notices;
    KTTextFieldTTF* field = new KTTextFieldTTF();
    ASSERT_TRUE(field->initWithString("", "Helvetica", 20));
    field->setPlaceholder("name");

    // Typing before the field has the keyboard goes nowhere.
    view->handleEvent(textEvent(SDL_TEXTINPUT, "z"));
    EXPECT_STREQ(field->getString(), "");

    // Asking for the keyboard must turn on SDL text input and send exactly the two show
    // notifications, in order.
    ASSERT_TRUE(field->requestKeyboard());
    EXPECT_TRUE(view->isKeyboardShown());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(notices.log, (std::vector<std::string>{"will show", "did show"}));

    view->handleEvent(textEvent(SDL_TEXTINPUT, "ab"));
    // An input method's composition waits for its commit.
    view->handleEvent(textEvent(SDL_TEXTEDITING, "ni"));
    // The composition is held as marked text and not inserted, so the field still shows only the
    // committed text.
    EXPECT_STREQ(ktTextInputMarkedText(), "ni");
    EXPECT_STREQ(field->getString(), "ab");
    // The committed text is one multi-byte UTF-8 character; committing it clears the marked text
    // and appends its bytes.
    view->handleEvent(textEvent(SDL_TEXTINPUT, "\xe4\xbd\xa0"));
    EXPECT_STREQ(ktTextInputMarkedText(), "");
    EXPECT_STREQ(field->getString(), "ab\xe4\xbd\xa0");
    // The count is of characters, not bytes: two ASCII letters plus one three-byte character give
    // 3, while the string holds 5 bytes.
    EXPECT_EQ(field->getCharCount(), 3);

    // Backspace removes the whole character; held down, it repeats.
    view->handleEvent(key(SDLK_BACKSPACE));
    // One key-down removes all three bytes of the last character, not just its final byte.
    EXPECT_STREQ(field->getString(), "ab");
    SDL_Event held = key(SDLK_BACKSPACE);
    held.key.repeat = 1;
    view->handleEvent(held);
    EXPECT_STREQ(field->getString(), "a");

    // Return ends the editing.
    view->handleEvent(key(SDLK_RETURN));
    EXPECT_FALSE(view->isKeyboardShown());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(KTIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), nullptr);
    EXPECT_EQ(notices.log,
              (std::vector<std::string>{"will show", "did show", "will hide", "did hide"}));
    EXPECT_TRUE(notices.zero);
    // With no delegate attached, neither typing nor backspace changes the field.
    view->handleEvent(textEvent(SDL_TEXTINPUT, "q"));
    view->handleEvent(key(SDLK_BACKSPACE));
    EXPECT_STREQ(field->getString(), "a");

    field->release();
    // The director is ended and its loop is run once more before the shared view, if it still
    // exists, is deleted and the caller and pools are torn down.
    director->end();
    director->mainLoop();
    if (KTEGLView::hasSharedOpenGLView())
        delete KTEGLView::sharedOpenGLView();
    KTDirectorCaller::destroy();
    KTPoolManager::purgePoolManager();
}
