/*
 * Implements a finite action that does nothing: update and step ignore their time, and copy and
 * reverse each give a new empty action.
 */
#include "kite/actions/ExtraAction.h"

namespace kite {

ExtraAction* ExtraAction::create() {
    ExtraAction* action = new ExtraAction();
    action->autorelease();
    return action;
}

KTObject* ExtraAction::copyWithZone(KTZone*) {
    return new ExtraAction();
}

void ExtraAction::update(float) {}

void ExtraAction::step(float) {}

ExtraAction* ExtraAction::reverse() {
    return ExtraAction::create();
}

} // namespace kite
