/*
 * Gives each handler entry a process-wide serial id. When an entry is destroyed, it asks the
 * installed script engine, if there is one, to drop its handler.
 */
#include "kite/support/KTScriptHandlerEntry.h"

#include "kite/support/KTScriptEngineManager.h"

namespace kite {

KTScriptHandlerEntry::KTScriptHandlerEntry(int nHandler) : m_handler(nHandler) {
    // Shared by all entries, touch entries included, so ids start at 1 and grow by one per entry
    // made.
    static int newEntryId = 0;
    m_entryId = ++newEntryId;
}

KTScriptHandlerEntry* KTScriptHandlerEntry::create(int nHandler) {
    auto* pEntry = new KTScriptHandlerEntry(nHandler);
    pEntry->autorelease();
    return pEntry;
}

KTScriptHandlerEntry::~KTScriptHandlerEntry() {
    // Handler 0 stands for none, so nothing is removed for it; without an engine, the handler is
    // just cleared.
    if (m_handler != 0) {
        if (KTScriptEngineProtocol* pEngine =
                KTScriptEngineManager::sharedManager()->getScriptEngine()) {
            pEngine->removeScriptHandler(m_handler);
        }
        m_handler = 0;
    }
}

} // namespace kite
