#include "kite/support/KTTouchScriptHandlerEntry.h"

namespace kite {

KTTouchScriptHandlerEntry* KTTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches,
                                                             int nPriority, bool bSwallowsTouches) {
    auto* pEntry = new KTTouchScriptHandlerEntry(nHandler);
    pEntry->m_bIsMultiTouches = bIsMultiTouches;
    pEntry->m_nPriority = nPriority;
    pEntry->m_bSwallowsTouches = bSwallowsTouches;
    pEntry->autorelease();
    return pEntry;
}

} // namespace kite
