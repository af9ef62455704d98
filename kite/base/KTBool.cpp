/*
 * Creates autoreleased boxed flags and hands them to data visitors by their exact type.
 */
#include "kite/base/KTBool.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTBool* KTBool::create(bool v) {
    KTBool* pRet = new KTBool(v);
    pRet->autorelease();
    return pRet;
}

void KTBool::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
