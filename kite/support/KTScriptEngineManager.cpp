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
    m_scriptEngine = pScriptEngine;
}

void KTScriptEngineManager::removeScriptEngine() {
    m_scriptEngine = nullptr;
}

} // namespace kite
