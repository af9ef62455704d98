#pragma once

#include "Classes/toolkit/Installable.h"
#include "kite/actions/KTCallFunc.h"

namespace kite {
class KTNode;
} // namespace kite

// What the run asks of the heads-up display, which sits above the run. The defaults do nothing
// (a flash calls its callback at once); the display installs its own while it exists.
class RunHud : public Installable<RunHud> {
public:
    virtual ~RunHud() = default;

    // The boss chase's value and progress bar (percent still to run).
    virtual void setBossChaseValue(int value) { (void)value; }
    virtual void setBossChaseProgress(float percent) { (void)percent; }
    // The display's phase flag.
    virtual void setPhaseFlag(bool value) { (void)value; }
    // Fade in over 0.3 s, call back, fade out over 0.5 s, on the display.
    virtual void flash(kite::KTObject* target, kite::SEL_CallFunc callback) {
        (target->*callback)();
    }
    // Where the tutorial puts its dialogs: the display itself (the mask over its progress bar),
    // the progress bar's background and the in-run information layer; null without a display.
    virtual kite::KTNode* getHudLayer() { return nullptr; }
    virtual kite::KTNode* getProgressBarBackground() { return nullptr; }
    virtual kite::KTNode* getInfoLayer() { return nullptr; }
};
