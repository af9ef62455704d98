#pragma once

#include "kite/actions/KTActionInstant.h"

namespace kite {

class KTNode;

typedef void (KTObject::*SEL_CallFunc)();
typedef void (KTObject::*SEL_CallFuncN)(KTNode*);

#define callfunc_selector(_SELECTOR) static_cast<kite::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<kite::SEL_CallFuncN>(&_SELECTOR)

// Calls a member function of a selector target, which it keeps alive for its whole life.
class KTCallFunc : public KTActionInstant {
public:
    KTCallFunc();
    ~KTCallFunc() override;

    static KTCallFunc* create(KTObject* selectorTarget, SEL_CallFunc selector);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;

    virtual bool initWithTarget(KTObject* selectorTarget);
    virtual void execute();

    KTObject* getTargetCallback() { return m_selectorTarget; }
    int getScriptHandler() const { return m_scriptHandler; }

protected:
    KTObject* m_selectorTarget = nullptr;
    int m_scriptHandler = 0; // no script engine sets one
    SEL_CallFunc m_callFunc = nullptr;
    SEL_CallFuncN m_callFuncN = nullptr;
};

} // namespace kite
