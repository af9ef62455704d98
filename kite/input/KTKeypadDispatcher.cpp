/*
 * Keeps retained handlers wrapping back-key and menu-key delegates and calls each one for every
 * key message. During a dispatch, m_locked sends add and remove requests to pending lists instead
 * of the handler vector. Those lists are applied after the loop, removals first, so the vector is
 * not changed while it is being walked.
 */
#include "kite/input/KTKeypadDispatcher.h"

#include <cstddef>

#include "kite/input/KTKeypadDelegate.h"
#include "kite/input/KTKeypadHandler.h"

namespace kite {

KTKeypadDispatcher::KTKeypadDispatcher() {
    m_handlersToAdd.reserve(8);
    m_handlersToRemove.reserve(8);
}

KTKeypadDispatcher::~KTKeypadDispatcher() {
    // Each handler is released once, matching the one retain taken when it was added.
    while (!m_delegates.empty()) {
        KTKeypadHandler* h = m_delegates.back();
        m_delegates.pop_back();
        h->release();
    }
}

void KTKeypadDispatcher::addDelegate(KTKeypadDelegate* delegate) {
    if (!delegate)
        return;
    if (!m_locked) {
        forceAddDelegate(delegate);
    } else {
        m_handlersToAdd.push_back(delegate);
        m_toAdd = true;
    }
}

void KTKeypadDispatcher::removeDelegate(KTKeypadDelegate* delegate) {
    if (!delegate)
        return;
    if (!m_locked) {
        forceRemoveDelegate(delegate);
    } else {
        m_handlersToRemove.push_back(delegate);
        m_toRemove = true;
    }
}

void KTKeypadDispatcher::forceAddDelegate(KTKeypadDelegate* delegate) {
    // The dispatcher holds one reference per entry. Duplicates are not checked, so adding the same
    // delegate twice gives two entries, and each is called.
    KTKeypadHandler* handler = KTKeypadHandler::handlerWithDelegate(delegate);
    if (handler) {
        handler->retain();
        m_delegates.push_back(handler);
    }
}

void KTKeypadDispatcher::forceRemoveDelegate(KTKeypadDelegate* delegate) {
    // Only the first matching entry is removed.
    for (auto it = m_delegates.begin(); it != m_delegates.end(); ++it) {
        if ((*it)->getDelegate() == delegate) {
            KTKeypadHandler* h = *it;
            m_delegates.erase(it);
            h->release();
            return;
        }
    }
}

bool KTKeypadDispatcher::dispatchKeypadMSG(ktKeypadMSGType msgType) {
    m_locked = true;
    // The result reports only whether any delegate was registered, not what the delegates did.
    bool handled = !m_delegates.empty();
    for (size_t i = 0; i < m_delegates.size(); ++i) {
        KTKeypadDelegate* delegate = m_delegates[i]->getDelegate();
        // Any other message value calls nothing but still counts as handled.
        if (msgType == kTypeBackClicked)
            delegate->keyBackClicked();
        else if (msgType == kTypeMenuClicked)
            delegate->keyMenuClicked();
    }
    m_locked = false;

    // Removals run before additions, so a delegate removed and then re-added during one dispatch
    // ends up registered.
    if (m_toRemove) {
        m_toRemove = false;
        for (KTKeypadDelegate* d : m_handlersToRemove)
            forceRemoveDelegate(d);
        m_handlersToRemove.clear();
    }
    if (m_toAdd) {
        m_toAdd = false;
        for (KTKeypadDelegate* d : m_handlersToAdd)
            forceAddDelegate(d);
        m_handlersToAdd.clear();
    }
    return handled;
}

} // namespace kite
