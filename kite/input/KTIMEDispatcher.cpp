/*
 * Tracks every live input delegate and which one holds the keyboard. Delegates register in their
 * constructor and unregister in their destructor. requestKeyboard and releaseKeyboard go through
 * giveKeyboardTo and takeKeyboardFrom, which consult canTakeKeyboard and canGiveUpKeyboard before
 * moving the holder and calling the did callbacks. Text and delete-backward go only to the holder,
 * while keyboard notices go to every registered delegate.
 */
#include "kite/input/KTIMEDispatcher.h"

#include <algorithm>

namespace kite {

KTIMEDelegate::KTIMEDelegate() {
    // Registration happens in the base constructor, before any derived constructor has run.
    KTIMEDispatcher::sharedDispatcher()->registerDelegate(this);
}

KTIMEDelegate::~KTIMEDelegate() {
    // If this delegate held the keyboard, unregistering clears the holder, so no text reaches a
    // destroyed object.
    KTIMEDispatcher::sharedDispatcher()->unregisterDelegate(this);
}

bool KTIMEDelegate::requestKeyboard() {
    return KTIMEDispatcher::sharedDispatcher()->giveKeyboardTo(this);
}

bool KTIMEDelegate::releaseKeyboard() {
    return KTIMEDispatcher::sharedDispatcher()->takeKeyboardFrom(this);
}

KTIMEDispatcher* KTIMEDispatcher::sharedDispatcher() {
    // Lives to the end of the process, so delegates destroyed at exit can still unregister.
    static KTIMEDispatcher* dispatcher = new KTIMEDispatcher();
    return dispatcher;
}

bool KTIMEDispatcher::isRegistered(KTIMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void KTIMEDispatcher::registerDelegate(KTIMEDelegate* delegate) {
    // Null and duplicate delegates are ignored, and registration order is kept.
    if (delegate && !isRegistered(delegate))
        m_delegates.push_back(delegate);
}

void KTIMEDispatcher::unregisterDelegate(KTIMEDelegate* delegate) {
    if (!delegate)
        return;
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it == m_delegates.end())
        return;
    if (m_current == delegate)
        m_current = nullptr;
    m_delegates.erase(it);
}

bool KTIMEDispatcher::giveKeyboardTo(KTIMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate))
        return false;
    if (m_current) {
        // Both sides must agree. A holder that asks again is checked the same way and gets
        // didGiveUpKeyboard followed by didTakeKeyboard.
        if (!m_current->canGiveUpKeyboard() || !delegate->canTakeKeyboard())
            return false;
        KTIMEDelegate* old = m_current;
        // The holder is cleared before the callback, so during didGiveUpKeyboard no delegate holds
        // the keyboard.
        m_current = nullptr;
        old->didGiveUpKeyboard();
    } else if (!delegate->canTakeKeyboard()) {
        return false;
    }
    m_current = delegate;
    delegate->didTakeKeyboard();
    return true;
}

bool KTIMEDispatcher::takeKeyboardFrom(KTIMEDelegate* delegate) {
    // Only the current holder can release the keyboard, and only if it agrees.
    if (!delegate || delegate != m_current || !delegate->canGiveUpKeyboard())
        return false;
    m_current = nullptr;
    delegate->didGiveUpKeyboard();
    return true;
}

void KTIMEDispatcher::dispatchInsertText(const char* text, int len) {
    // Null text, non-positive lengths and text arriving with no holder are dropped.
    if (text && len > 0 && m_current)
        m_current->insertText(text, len);
}

void KTIMEDispatcher::dispatchDeleteBackward() {
    if (m_current)
        m_current->deleteBackward();
}

template <typename Notice>
void KTIMEDispatcher::notifyAll(Notice notice, KTIMEKeyboardInfo& info) {
    // A delegate may unregister while told: walk a copy.
    std::vector<KTIMEDelegate*> delegates = m_delegates;
    // Delegates unregistered by an earlier callback in this walk are skipped, and ones registered
    // during it are not told.
    for (KTIMEDelegate* delegate : delegates)
        if (isRegistered(delegate))
            (delegate->*notice)(info);
}

void KTIMEDispatcher::dispatchKeyboardWillShow(KTIMEKeyboardInfo& info) {
    notifyAll(&KTIMEDelegate::keyboardWillShow, info);
}

void KTIMEDispatcher::dispatchKeyboardDidShow(KTIMEKeyboardInfo& info) {
    notifyAll(&KTIMEDelegate::keyboardDidShow, info);
}

void KTIMEDispatcher::dispatchKeyboardWillHide(KTIMEKeyboardInfo& info) {
    notifyAll(&KTIMEDelegate::keyboardWillHide, info);
}

void KTIMEDispatcher::dispatchKeyboardDidHide(KTIMEKeyboardInfo& info) {
    notifyAll(&KTIMEDelegate::keyboardDidHide, info);
}

} // namespace kite
