/*
 * Builds a handler for a delegate that receives whole touch sets. ktCreateWith runs the base
 * initWithDelegate, which retains the delegate and stores the priority.
 */
#include "kite/input/KTStandardTouchHandler.h"

#include "kite/base/KTCreator.h"

namespace kite {

KTStandardTouchHandler* KTStandardTouchHandler::handlerWithDelegate(KTTouchDelegate* delegate,
                                                                    int priority) {
    return ktCreateWith<KTStandardTouchHandler>([&](KTStandardTouchHandler* handler) {
        return handler->initWithDelegate(delegate, priority);
    });
}

} // namespace kite
