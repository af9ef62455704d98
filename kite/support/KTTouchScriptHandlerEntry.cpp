/*
 * Builds a touch handler entry, fills in its multi-touch, priority and swallow settings after
 * construction, and returns it autoreleased.
 */
#include "kite/support/KTTouchScriptHandlerEntry.h"

namespace kite {

KTTouchScriptHandlerEntry* KTTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches,
                                                             int nPriority, bool bSwallowsTouches) {
    auto* pEntry = new KTTouchScriptHandlerEntry(nHandler);
    pEntry->m_isMultiTouches = bIsMultiTouches;
    pEntry->m_priority = nPriority;
    pEntry->m_swallowsTouches = bSwallowsTouches;
    // Until the autorelease takes effect, the caller must retain the entry to keep it.
    pEntry->autorelease();
    return pEntry;
}

} // namespace kite
