#include "kite/input/KTStandardTouchHandler.h"

namespace kite {

KTStandardTouchHandler* KTStandardTouchHandler::handlerWithDelegate(KTTouchDelegate* delegate,
                                                                    int priority) {
    KTStandardTouchHandler* handler = new KTStandardTouchHandler();
    if (handler->initWithDelegate(delegate, priority)) {
        handler->autorelease();
        return handler;
    }
    delete handler;
    return nullptr;
}

} // namespace kite
