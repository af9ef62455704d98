#pragma once

#include "Classes/toolkit/Installable.h"

// The tutorial's answers that gate messages to the heads-up display; the tutorial manager
// installs its own.
class TutorialQueries : public Installable<TutorialQueries> {
public:
    virtual ~TutorialQueries() = default;

    virtual int teachState() { return 0; }
    virtual bool isTeachFlagSet() { return false; }
};
