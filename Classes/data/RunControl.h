#pragma once

#include "Classes/toolkit/Installable.h"

// What the data layer asks of the run: the run installs its own while it is on screen.
class RunControl : public Installable<RunControl> {
public:
    virtual ~RunControl() = default;

    // Stop and restart the map, the sky layer and the heads-up display's game panel.
    virtual void pauseRun() {}
    virtual void resumeRun() {}
    // Paused and not yet resumed (by the pause dialog or a tutorial tip).
    virtual bool isRunPaused() { return false; }
    virtual void recoverHeroSpeed() {}
};

// What the data layer asks of the heads-up display: its game panel pauses with the run, and a
// relive takes the tutorial's mask off it. The display installs itself while it lives.
class HudControl : public Installable<HudControl> {
public:
    virtual ~HudControl() = default;

    virtual void pauseHud() {}
    virtual void resumeHud() {}
    virtual void removeTutorialMask() {}
};
