#pragma once

#include <vector>

#include "kite/input/KTIMEDelegate.h"

namespace kite {

// Routes keyboard text: typed text and delete-backward to the one delegate that has the keyboard,
// keyboard notices to every registered delegate. Delegates are not retained.
class KTIMEDispatcher {
public:
    static KTIMEDispatcher* sharedDispatcher();

    void registerDelegate(KTIMEDelegate* delegate);
    void unregisterDelegate(KTIMEDelegate* delegate);
    // Both ask the delegates involved first; false when one refuses.
    bool giveKeyboardTo(KTIMEDelegate* delegate);
    bool takeKeyboardFrom(KTIMEDelegate* delegate);

    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();

    void dispatchKeyboardWillShow(KTIMEKeyboardInfo& info);
    void dispatchKeyboardDidShow(KTIMEKeyboardInfo& info);
    void dispatchKeyboardWillHide(KTIMEKeyboardInfo& info);
    void dispatchKeyboardDidHide(KTIMEKeyboardInfo& info);

    KTIMEDelegate* getCurrentDelegate() const { return m_current; }
    bool isRegistered(KTIMEDelegate* delegate) const;

private:
    KTIMEDispatcher() = default;
    template <typename Notice>
    void notifyAll(Notice notice, KTIMEKeyboardInfo& info);

    std::vector<KTIMEDelegate*> m_delegates;
    KTIMEDelegate* m_current = nullptr;
};

} // namespace kite
