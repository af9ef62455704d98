/*
 * Creates autoreleased boxed floats and routes visitors to the KTFloat overload of visit.
 */
#include "kite/base/KTFloat.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTFloat* KTFloat::create(float v) {
    KTFloat* pRet = new KTFloat(v);
    pRet->autorelease();
    return pRet;
}

void KTFloat::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
