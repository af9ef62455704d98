#include "kite/support/KTScriptEngineManager.h"

namespace kite {

static KTScriptEngineManager* s_pSharedScriptEngineManager = nullptr;

KTScriptEngineManager* KTScriptEngineManager::sharedManager() {
    if (!s_pSharedScriptEngineManager) {
        s_pSharedScriptEngineManager = new KTScriptEngineManager();
    }
    return s_pSharedScriptEngineManager;
}

void KTScriptEngineManager::purgeSharedManager() {
    delete s_pSharedScriptEngineManager;
    s_pSharedScriptEngineManager = nullptr;
}

void KTScriptEngineManager::setScriptEngine(KTScriptEngineProtocol* pScriptEngine) {
    m_pScriptEngine = pScriptEngine;
}

void KTScriptEngineManager::removeScriptEngine() {
    m_pScriptEngine = nullptr;
}

} // namespace kite
