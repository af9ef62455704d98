#pragma once

#include <cstdarg>

#include "kite/actions/ExtraAction.h"
#include "kite/base/KTArray.h"

namespace kite {

// Left-nested pairs (Pair is a sequence or a spawn) of a null-terminated list of actions:
// ((a1, a2), a3) and so on; a lone action is paired with an ExtraAction. Null when the first
// action is null.
template <class Pair>
Pair* ktChainActions(KTFiniteTimeAction* first, va_list args) {
    if (!first)
        return nullptr;
    KTFiniteTimeAction* chain = first;
    bool alone = true;
    while (KTFiniteTimeAction* next = va_arg(args, KTFiniteTimeAction*)) {
        chain = Pair::createWithTwoActions(chain, next);
        alone = false;
    }
    if (alone)
        chain = Pair::createWithTwoActions(chain, ExtraAction::create());
    return static_cast<Pair*>(chain);
}

// The same chain over an array of finite actions; null for a null or empty array.
template <class Pair>
Pair* ktChainActions(KTArray* actions) {
    if (!actions || actions->count() == 0)
        return nullptr;
    unsigned int count = actions->count();
    KTFiniteTimeAction* chain = static_cast<KTFiniteTimeAction*>(actions->objectAtIndex(0));
    if (count == 1)
        return Pair::createWithTwoActions(chain, ExtraAction::create());
    for (unsigned int i = 1; i < count && chain; ++i)
        chain = Pair::createWithTwoActions(
            chain, static_cast<KTFiniteTimeAction*>(actions->objectAtIndex(i)));
    return static_cast<Pair*>(chain);
}

// An angle difference turned the short way round: one correction each way.
inline float ktShortTurn(float delta) {
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

} // namespace kite
