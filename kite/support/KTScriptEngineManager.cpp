/*
 * Makes one process-wide manager on first use. The manager holds a script-engine pointer without
 * owning it. Purging deletes the manager and sets the pointer to null, so the next sharedManager
 * call makes an empty one.
 */
#include "kite/support/KTScriptEngineManager.h"

namespace kite {

static KTScriptEngineManager* s_sharedScriptEngineManager = nullptr;

KTScriptEngineManager* KTScriptEngineManager::sharedManager() {
    if (!s_sharedScriptEngineManager) {
        s_sharedScriptEngineManager = new KTScriptEngineManager();
    }
    return s_sharedScriptEngineManager;
}

void KTScriptEngineManager::purgeSharedManager() {
    delete s_sharedScriptEngineManager;
    s_sharedScriptEngineManager = nullptr;
}

// Only stores the pointer; neither this function nor removeScriptEngine deletes an engine.
void KTScriptEngineManager::setScriptEngine(KTScriptEngineProtocol* pScriptEngine) {
    m_scriptEngine = pScriptEngine;
}

void KTScriptEngineManager::removeScriptEngine() {
    m_scriptEngine = nullptr;
}

} // namespace kite
