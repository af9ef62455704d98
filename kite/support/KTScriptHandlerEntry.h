#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Registration of a script function by handler number; never created while no engine exists.
class KTScriptHandlerEntry : public KTObject {
public:
    static KTScriptHandlerEntry* create(int nHandler);
    ~KTScriptHandlerEntry() override;

    int getHandler() const { return m_handler; }
    int getEntryId() const { return m_entryId; }

protected:
    explicit KTScriptHandlerEntry(int nHandler);

    int m_handler;
    int m_entryId;
};

} // namespace kite
