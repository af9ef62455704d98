#pragma once

#include "Classes/toolkit/Installable.h"
#include "kite/actions/KTCallFunc.h"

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
};
