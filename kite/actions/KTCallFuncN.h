#pragma once

#include "kite/actions/KTCallFunc.h"
#include "kite/support/TypeInfo.h"

namespace kite {

// Calls a member function of the selector target with the node running the action.
class KTCallFuncN : public KTCallFunc, public TypeInfo {
public:
    KTCallFuncN();
    ~KTCallFuncN() override;

    static KTCallFuncN* create(KTObject* selectorTarget, SEL_CallFuncN selector);

    KTObject* copyWithZone(KTZone* zone) override;
    void execute() override;
    long getClassTypeInfo() override;

    using KTCallFunc::initWithTarget;
    virtual bool initWithTarget(KTObject* selectorTarget, SEL_CallFuncN selector);
};

} // namespace kite
