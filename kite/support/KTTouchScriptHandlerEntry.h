/*
 * Declares a handler entry that also carries touch settings. It is built only through create,
 * because the constructor is private and starts every setting at false or 0.
 */
#pragma once

#include "kite/support/KTScriptHandlerEntry.h"

namespace kite {

// Script registration of a layer's touches.
class KTTouchScriptHandlerEntry : public KTScriptHandlerEntry {
public:
    static KTTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                             bool bSwallowsTouches);

    bool isMultiTouches() const { return m_isMultiTouches; }
    int getPriority() const { return m_priority; }
    bool getSwallowsTouches() const { return m_swallowsTouches; }

private:
    // The base constructor assigns the next entry id before the touch settings are set.
    explicit KTTouchScriptHandlerEntry(int nHandler)
        : KTScriptHandlerEntry(nHandler), m_isMultiTouches(false), m_priority(0),
          m_swallowsTouches(false) {}

    bool m_isMultiTouches;
    int m_priority;
    bool m_swallowsTouches;
};

} // namespace kite
