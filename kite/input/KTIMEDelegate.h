#pragma once

#include "kite/base/KTGeometry.h"

namespace kite {

// A keyboard show or hide notice: the keyboard's frame before and after, in design points.
struct KTIMEKeyboardInfo {
    KTRect begin;
    KTRect end;
    float duration = 0;
};

// Anything that can take keyboard text. Registered with the input-method dispatcher for its whole
// life; at most one delegate has the keyboard at a time.
class KTIMEDelegate {
public:
    virtual ~KTIMEDelegate();

    // Asks the dispatcher to give this delegate the keyboard / take it away.
    virtual bool requestKeyboard();
    virtual bool releaseKeyboard();

    virtual bool canTakeKeyboard() { return false; }
    virtual void didTakeKeyboard() {}
    virtual bool canGiveUpKeyboard() { return false; }
    virtual void didGiveUpKeyboard() {}
    virtual void insertText(const char* text, int len) {}
    virtual void deleteBackward() {}
    virtual const char* getInputText() { return nullptr; }
    virtual void keyboardWillShow(KTIMEKeyboardInfo& info) {}
    virtual void keyboardDidShow(KTIMEKeyboardInfo& info) {}
    virtual void keyboardWillHide(KTIMEKeyboardInfo& info) {}
    virtual void keyboardDidHide(KTIMEKeyboardInfo& info) {}

protected:
    KTIMEDelegate();
};

} // namespace kite
