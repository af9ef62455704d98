/*
 * Feeds SDL keyboard events to the shared input-method dispatcher and keeps the composition string
 * an input method is building. ktTextInputSetKeyboardShown switches SDL text input and sends the
 * show or hide notices. ktTextInputHandleEvent forwards committed text, Backspace and Return only
 * while the caller says the keyboard is shown. Every path shares one file-level string, which is
 * cleared on each commit, key action and keyboard change.
 */
#include "kite/platform/linux/KTTextInput.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "kite/input/KTIMEDispatcher.h"

namespace kite {

namespace {

// Composition from the latest editing event, returned by ktTextInputMarkedText until something
// clears it.
std::string s_markedText;

} // namespace

void ktTextInputStop() {
    s_markedText.clear();
    // SDL text-input calls are skipped while the video subsystem is down, so this can run before
    // SDL starts or after it quits.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}

void ktTextInputSetKeyboardShown(bool shown) {
    KTIMEDispatcher* dispatcher = KTIMEDispatcher::sharedDispatcher();
    KTIMEKeyboardInfo info;
    s_markedText.clear();
    if (shown) {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_StartTextInput();
        dispatcher->dispatchKeyboardWillShow(info);
        dispatcher->dispatchKeyboardDidShow(info);
    } else {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_StopTextInput();
        dispatcher->dispatchKeyboardWillHide(info);
        dispatcher->dispatchKeyboardDidHide(info);
    }
}

bool ktTextInputHandleEvent(const SDL_Event& event, bool keyboardShown) {
    KTIMEDispatcher* dispatcher = KTIMEDispatcher::sharedDispatcher();
    switch (event.type) {
        case SDL_TEXTINPUT: {
            // Committed text, typed or from the input method's composition.
            s_markedText.clear();
            if (keyboardShown) {
                // SDL's text field is a fixed array that may be full with no terminator, so the
                // length is capped at the array size.
                size_t len = strnlen(event.text.text, sizeof(event.text.text));
                dispatcher->dispatchInsertText(event.text.text, static_cast<int>(len));
            }
            return true;
        }
        case SDL_TEXTEDITING:
            // Not delivered until committed.
            s_markedText.assign(event.edit.text, strnlen(event.edit.text, sizeof(event.edit.text)));
            return true;
        case SDL_KEYDOWN:
            // With the keyboard hidden, keys are left for other handlers by returning false.
            if (!keyboardShown)
                return false;
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                s_markedText.clear();
                dispatcher->dispatchDeleteBackward();
                return true;
            }
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                s_markedText.clear();
                dispatcher->dispatchInsertText("\n", 1);
                return true;
            }
            return false;
        default:
            return false;
    }
}

const char* ktTextInputMarkedText() {
    return s_markedText.c_str();
}

} // namespace kite
