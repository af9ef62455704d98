/*
 * Creates autoreleased boxed integers and sends each one to the visitor's integer overload.
 */
#include "kite/base/KTInteger.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTInteger* KTInteger::create(int v) {
    KTInteger* pRet = new KTInteger(v);
    pRet->autorelease();
    return pRet;
}

void KTInteger::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
