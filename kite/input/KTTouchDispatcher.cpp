/*
 * Routes touch sets from the GL view to the registered delegates. touches() locks the handler
 * arrays and offers each touch to the targeted handlers in order, with claims and swallowing. It
 * then passes what remains to each standard handler, unlocks, and applies the changes queued
 * during the dispatch: removals, then additions, then a remove-all. Both handler arrays and the
 * add queue hold a reference to each handler, while the remove queue holds bare delegate pointers.
 * Add and remove calls made while unlocked change the arrays at once.
 */
#include "kite/input/KTTouchDispatcher.h"

#include <algorithm>

#include "kite/base/KTSet.h"
#include "kite/input/KTStandardTouchHandler.h"
#include "kite/input/KTTargetedTouchHandler.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDelegate.h"

namespace kite {

KTTouchDispatcher::KTTouchDispatcher() = default;

// The remove queue holds no references, so it is only emptied.
KTTouchDispatcher::~KTTouchDispatcher() {
    clear(m_targetedHandlers);
    clear(m_standardHandlers);
    clear(m_handlersToAdd);
    m_handlersToRemove.clear();
}

// The reserved sizes only avoid early reallocations. All queue flags start cleared.
bool KTTouchDispatcher::init() {
    m_dispatchEvents = true;
    m_targetedHandlers.reserve(8);
    m_standardHandlers.reserve(4);
    m_handlersToAdd.reserve(8);
    m_handlersToRemove.reserve(8);
    m_toRemove = m_toAdd = m_toQuit = m_locked = false;
    return true;
}

// Empties the array from the back, dropping the reference each entry held.
void KTTouchDispatcher::clear(std::vector<KTTouchHandler*>& array) {
    while (!array.empty()) {
        KTTouchHandler* h = array.back();
        array.pop_back();
        h->release();
    }
}

KTTouchHandler* KTTouchDispatcher::findHandler(std::vector<KTTouchHandler*>& array,
                                               KTTouchDelegate* delegate) {
    for (KTTouchHandler* h : array)
        if (h->getDelegate() == delegate)
            return h;
    return nullptr;
}

// Targeted registrations are searched first. A delegate found in either array counts as
// registered.
KTTouchHandler* KTTouchDispatcher::findHandler(KTTouchDelegate* delegate) {
    if (KTTouchHandler* h = findHandler(m_targetedHandlers, delegate))
        return h;
    return findHandler(m_standardHandlers, delegate);
}

void KTTouchDispatcher::forceAddHandler(KTTouchHandler* handler,
                                        std::vector<KTTouchHandler*>& array) {
    // Already registered, in either kind: the existing registration stays as it is.
    if (findHandler(handler->getDelegate()))
        return;
    // Counts handlers of strictly lower priority, so the new one goes before existing equals. For
    // example, priorities -1,0,0,5 plus a new 0 give index 1 and the order -1,new,0,0,5.
    size_t index = 0;
    for (KTTouchHandler* h : array) {
        if (!h)
            break;
        if (h->getPriority() < handler->getPriority())
            ++index;
    }
    // This is the array's own reference, dropped later by clear or forceRemoveDelegate.
    handler->retain();
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(index), handler);
}

// A null delegate is ignored, as in addTargetedDelegate and removeDelegate.
void KTTouchDispatcher::addStandardDelegate(KTTouchDelegate* delegate, int priority) {
    if (!delegate)
        return;
    addHandler(KTStandardTouchHandler::handlerWithDelegate(delegate, priority), m_standardHandlers);
}

void KTTouchDispatcher::addTargetedDelegate(KTTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
    if (!delegate)
        return;
    addHandler(KTTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches),
               m_targetedHandlers);
}

// While unlocked, the handler is added right away.
void KTTouchDispatcher::addHandler(KTTouchHandler* handler, std::vector<KTTouchHandler*>& array) {
    if (!m_locked) {
        forceAddHandler(handler, array);
        return;
    }
    // A removal queued for the same delegate is cancelled, and the new handler is not kept.
    auto queued =
        std::find(m_handlersToRemove.begin(), m_handlersToRemove.end(), handler->getDelegate());
    if (queued != m_handlersToRemove.end()) {
        // Re-adding cancels the queued removal; the old registration stays.
        m_handlersToRemove.erase(queued);
        return;
    }
    // The queue holds this reference until touches() moves the handler into an array and releases
    // it.
    handler->retain();
    m_handlersToAdd.push_back(handler);
    m_toAdd = true;
}

void KTTouchDispatcher::forceRemoveDelegate(KTTouchDelegate* delegate) {
    for (auto* array : {&m_standardHandlers, &m_targetedHandlers}) {
        for (auto it = array->begin(); it != array->end(); ++it) {
            if ((*it)->getDelegate() == delegate) {
                KTTouchHandler* h = *it;
                // Breaking right after erase leaves the invalidated iterator unused. Only the
                // first match per array goes, and forceAddHandler keeps at most one registration
                // per delegate.
                array->erase(it);
                h->release();
                break;
            }
        }
    }
}

void KTTouchDispatcher::removeDelegate(KTTouchDelegate* delegate) {
    if (!delegate)
        return;
    if (!m_locked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A pending addition of the same delegate is dropped, together with its queue reference,
    // instead of queueing a removal.
    for (auto it = m_handlersToAdd.begin(); it != m_handlersToAdd.end(); ++it) {
        if ((*it)->getDelegate() == delegate) {
            // Removing cancels the queued addition.
            KTTouchHandler* h = *it;
            m_handlersToAdd.erase(it);
            h->release();
            return;
        }
    }
    // The delegate is later only compared by address, in forceRemoveDelegate after the dispatch.
    m_handlersToRemove.push_back(delegate);
    m_toRemove = true;
}

void KTTouchDispatcher::forceRemoveAllDelegates() {
    clear(m_standardHandlers);
    clear(m_targetedHandlers);
}

// During a dispatch this only flags the request. It runs after the queued additions, so those are
// cleared too.
void KTTouchDispatcher::removeAllDelegates() {
    if (!m_locked)
        forceRemoveAllDelegates();
    else
        m_toQuit = true;
}

void KTTouchDispatcher::rearrangeHandlers(std::vector<KTTouchHandler*>& array) {
    // Equal priorities keep their order (the arrays in use are small, where the sort of the
    // standard library is a plain insertion sort as well).
    std::stable_sort(array.begin(), array.end(), [](KTTouchHandler* a, KTTouchHandler* b) {
        return a->getPriority() < b->getPriority();
    });
}

// Both arrays are re-sorted because the handler may sit in either. An unknown delegate or an
// unchanged priority does nothing.
void KTTouchDispatcher::setPriority(int priority, KTTouchDelegate* delegate) {
    KTTouchHandler* handler = findHandler(delegate);
    if (!handler)
        return; // not registered
    if (handler->getPriority() != priority) {
        handler->setPriority(priority);
        rearrangeHandlers(m_targetedHandlers);
        rearrangeHandlers(m_standardHandlers);
    }
}

void KTTouchDispatcher::touches(KTSet* touches, KTEvent* event, unsigned int index) {
    // While this is set, add and remove calls made from delegate callbacks are queued instead of
    // changing the arrays being walked.
    m_locked = true;

    size_t targetedCount = m_targetedHandlers.size();
    size_t standardCount = m_standardHandlers.size();
    // A copy is needed only when swallowed touches must be hidden from standard handlers. With one
    // kind absent, the original set is passed on as it is.
    bool needsMutableSet = targetedCount > 0 && standardCount > 0;
    KTSet* mutableTouches = needsMutableSet ? touches->mutableCopy() : touches;

    if (targetedCount > 0) {
        // Iterates the original set, so removing swallowed touches from the copy does not disturb
        // this loop.
        for (auto setIt = touches->begin(); setIt != touches->end(); ++setIt) {
            KTTouch* touch = static_cast<KTTouch*>(*setIt);
            for (size_t i = 0; i < m_targetedHandlers.size(); ++i) {
                auto* handler = static_cast<KTTargetedTouchHandler*>(m_targetedHandlers[i]);
                if (!handler)
                    break;
                KTTouchDelegate* delegate = handler->getDelegate();
                KTSet* claimed = handler->getClaimedTouches();
                bool claimedNow = false;
                // A began touch is offered to each handler in turn and recorded in its claimed set
                // when the delegate returns true. Later phases reach only the handlers that
                // claimed the touch, and ended or cancelled drop the claim.
                if (index == KTTOUCHBEGAN) {
                    claimedNow = delegate->ktTouchBegan(touch, event);
                    if (claimedNow)
                        claimed->addObject(touch);
                } else if (claimed->containsObject(touch)) {
                    claimedNow = true;
                    switch (index) {
                        case KTTOUCHMOVED:
                            delegate->ktTouchMoved(touch, event);
                            break;
                        case KTTOUCHENDED:
                            delegate->ktTouchEnded(touch, event);
                            claimed->removeObject(touch);
                            break;
                        case KTTOUCHCANCELLED:
                            delegate->ktTouchCancelled(touch, event);
                            claimed->removeObject(touch);
                            break;
                    }
                }
                // A swallowing claimer stops this touch from reaching later targeted handlers and
                // removes it from the standard set. For example, if a swallowing handler at
                // priority -1 claims touch T, a handler at 0 never sees T and standard handlers
                // get the set without it.
                if (claimedNow && handler->isSwallowsTouches()) {
                    if (needsMutableSet)
                        mutableTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    // Skipped when every touch was swallowed, so standard delegates never get an empty set.
    if (standardCount > 0 && mutableTouches->count() > 0) {
        for (size_t i = 0; i < m_standardHandlers.size(); ++i) {
            KTTouchHandler* handler = m_standardHandlers[i];
            if (!handler)
                break;
            KTTouchDelegate* delegate = handler->getDelegate();
            switch (index) {
                case KTTOUCHBEGAN:
                    delegate->ktTouchesBegan(mutableTouches, event);
                    break;
                case KTTOUCHMOVED:
                    delegate->ktTouchesMoved(mutableTouches, event);
                    break;
                case KTTOUCHENDED:
                    delegate->ktTouchesEnded(mutableTouches, event);
                    break;
                case KTTOUCHCANCELLED:
                    delegate->ktTouchesCancelled(mutableTouches, event);
                    break;
            }
        }
    }

    // Only the copy is released here. The original set is left to the caller.
    if (needsMutableSet)
        mutableTouches->release();

    // Unlocked before the queues are applied, because the force methods change the arrays
    // directly.
    m_locked = false;

    // Removals run before additions, and a remove-all runs last, so it also drops handlers added
    // during this dispatch.
    if (m_toRemove) {
        m_toRemove = false;
        for (KTTouchDelegate* d : m_handlersToRemove)
            forceRemoveDelegate(d);
        m_handlersToRemove.clear();
    }

    if (m_toAdd) {
        m_toAdd = false;
        for (KTTouchHandler* h : m_handlersToAdd) {
            // The queue mixes both kinds, so the dynamic type picks the target array.
            if (dynamic_cast<KTTargetedTouchHandler*>(h))
                forceAddHandler(h, m_targetedHandlers);
            else
                forceAddHandler(h, m_standardHandlers);
            // Drops the queue's reference. forceAddHandler took the array's own reference, or none
            // when the delegate was already registered.
            h->release();
        }
        m_handlersToAdd.clear();
    }

    if (m_toQuit) {
        m_toQuit = false;
        forceRemoveAllDelegates();
    }
}

// All four entry points do nothing while dispatching is switched off through setDispatchEvents.
void KTTouchDispatcher::touchesBegan(KTSet* set, KTEvent* event) {
    if (m_dispatchEvents)
        touches(set, event, KTTOUCHBEGAN);
}

void KTTouchDispatcher::touchesMoved(KTSet* set, KTEvent* event) {
    if (m_dispatchEvents)
        touches(set, event, KTTOUCHMOVED);
}

void KTTouchDispatcher::touchesEnded(KTSet* set, KTEvent* event) {
    if (m_dispatchEvents)
        touches(set, event, KTTOUCHENDED);
}

void KTTouchDispatcher::touchesCancelled(KTSet* set, KTEvent* event) {
    if (m_dispatchEvents)
        touches(set, event, KTTOUCHCANCELLED);
}

} // namespace kite
