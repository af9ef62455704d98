/*
 * Creates autoreleased boxed doubles and routes visitors to the KTDouble overload of visit.
 */
#include "kite/base/KTDouble.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTDouble* KTDouble::create(double v) {
    KTDouble* pRet = new KTDouble(v);
    pRet->autorelease();
    return pRet;
}

void KTDouble::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
