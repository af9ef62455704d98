/*
 * Wraps one keypad delegate for registration, keeping the delegate's KTObject side alive through a
 * reference taken in setDelegate and dropped in the destructor.
 */
#include "kite/input/KTKeypadHandler.h"

#include "kite/base/KTCreator.h"
#include "kite/input/KTKeypadDelegate.h"

namespace kite {

namespace {
// Crosses from the delegate interface to its KTObject side. A null delegate yields null, so no
// reference is taken or dropped for it.
KTObject* asObject(KTKeypadDelegate* delegate) {
    return dynamic_cast<KTObject*>(delegate);
}
} // namespace

KTKeypadHandler::KTKeypadHandler() = default;

KTKeypadHandler::~KTKeypadHandler() {
    if (KTObject* obj = asObject(m_delegate))
        obj->release();
}

KTKeypadHandler* KTKeypadHandler::handlerWithDelegate(KTKeypadDelegate* delegate) {
    return ktCreateWith<KTKeypadHandler>(
        [&](KTKeypadHandler* handler) { return handler->initWithDelegate(delegate); });
}

bool KTKeypadHandler::initWithDelegate(KTKeypadDelegate* delegate) {
    setDelegate(delegate);
    return true;
}

// The new object is retained before the old one is released, so setting the same delegate again
// never drops its last reference.
void KTKeypadHandler::setDelegate(KTKeypadDelegate* delegate) {
    if (KTObject* obj = asObject(delegate))
        obj->retain();
    if (KTObject* old = asObject(m_delegate))
        old->release();
    m_delegate = delegate;
}

} // namespace kite
