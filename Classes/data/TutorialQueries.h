#pragma once

#include "Classes/toolkit/Installable.h"

// The tutorial's answers that gate messages to the heads-up display; the tutorial manager
// installs its own.
class TutorialQueries : public Installable<TutorialQueries> {
public:
    virtual ~TutorialQueries() = default;

    virtual int teachState() { return 0; }
    virtual bool isTeachFlagSet() { return false; }
    // Whether the tutorial is laying its own items, and the item-shape id it lays next.
    virtual bool isPlacingItems() { return false; }
    virtual int nextItemShapeId() { return -1; }

    // What the in-run screens ask of the tutorial flow. Until the flow installs itself the
    // tutorial counts as over: nothing is gated and nothing needs stopping.
    virtual bool isFlowEnded() { return true; }
    // Unschedules the flow's step machine (leaving a run while the tutorial still runs).
    virtual void stopFlow() {}
    // The flow's current step, -1 when none.
    virtual int teachStep() { return -1; }
    // While on, any touch on the mask counts as a touch on its hole.
    virtual bool isMaskTouchOn() { return false; }
    // A tip was closed: the flow moves on by one phase.
    virtual void nextPhase() {}
};
