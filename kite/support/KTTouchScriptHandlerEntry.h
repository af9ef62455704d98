#pragma once

#include "kite/support/KTScriptHandlerEntry.h"

namespace kite {

// Script registration of a layer's touches.
class KTTouchScriptHandlerEntry : public KTScriptHandlerEntry {
public:
    static KTTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                             bool bSwallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    explicit KTTouchScriptHandlerEntry(int nHandler)
        : KTScriptHandlerEntry(nHandler), m_bIsMultiTouches(false), m_nPriority(0),
          m_bSwallowsTouches(false) {}

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

} // namespace kite
