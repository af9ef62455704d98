#pragma once

union SDL_Event;

namespace kite {

// Keyboard text for the input-method dispatcher, from SDL text input: committed UTF-8 text,
// Backspace as delete-backward and Return as a line break, while the keyboard is shown.
// Composition from an input method is held until the input method commits it.

// SDL starts text input by itself; the engine wants it only while a field has the keyboard.
void ktTextInputStop();
// Starts or stops SDL text input and sends the keyboard notices (zero frames: the desktop
// keyboard covers nothing).
void ktTextInputSetKeyboardShown(bool shown);
// True when the event was keyboard text and has been handled.
bool ktTextInputHandleEvent(const SDL_Event& event, bool keyboardShown);
// The text the input method is composing; empty when none.
const char* ktTextInputMarkedText();

} // namespace kite
