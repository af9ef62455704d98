/*
 * Default construction and teardown for timed actions, plus a base reverse that returns null, so a
 * subclass that adds no reverse reports that it has none.
 */
#include "kite/actions/KTFiniteTimeAction.h"

namespace kite {

KTFiniteTimeAction::KTFiniteTimeAction() = default;
KTFiniteTimeAction::~KTFiniteTimeAction() = default;

KTFiniteTimeAction* KTFiniteTimeAction::reverse() {
    return nullptr;
}

} // namespace kite
