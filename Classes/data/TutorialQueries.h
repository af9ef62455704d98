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
};
