#pragma once

#include "Classes/toolkit/Installable.h"

// What the data layer asks of the run: the run installs its own while it is on screen.
class RunControl : public Installable<RunControl> {
public:
    virtual ~RunControl() = default;

    // Stop and restart the map, the sky layer and the heads-up display's game panel.
    virtual void pauseRun() {}
    virtual void resumeRun() {}
    virtual void recoverHeroSpeed() {}
};

// The heads-up display's part of pausing the run: its game panel stops with the map. The
// display installs itself while it lives.
class HudPauseControl : public Installable<HudPauseControl> {
public:
    virtual ~HudPauseControl() = default;

    virtual void pauseHud() {}
    virtual void resumeHud() {}
};
