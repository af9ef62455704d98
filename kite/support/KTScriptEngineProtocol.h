#pragma once

namespace kite {

class KTObject;

enum KTScriptType { kScriptTypeNone = 0, kScriptTypeLua, kScriptTypeJavascript };

// What a script engine would implement. No engine exists in this system; the hooks stay idle.
class KTScriptEngineProtocol {
public:
    virtual ~KTScriptEngineProtocol() = default;

    virtual KTScriptType getScriptType() { return kScriptTypeNone; }
    virtual void removeScriptObjectByKTObject(KTObject* pObj) = 0;
    virtual void removeScriptHandler(int nHandler) {}
};

} // namespace kite
