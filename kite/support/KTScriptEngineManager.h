#pragma once

#include "kite/support/KTScriptEngineProtocol.h"

namespace kite {

// Process-wide holder of the installed script engine (never one in this system).
class KTScriptEngineManager {
    KTScriptEngineProtocol* m_scriptEngine = nullptr;

public:
    static KTScriptEngineManager* sharedManager();
    static void purgeSharedManager();

    KTScriptEngineProtocol* getScriptEngine() { return m_scriptEngine; }
    void setScriptEngine(KTScriptEngineProtocol* pScriptEngine);
    void removeScriptEngine();
};

} // namespace kite
