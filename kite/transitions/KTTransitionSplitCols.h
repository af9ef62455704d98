#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene splits into columns that slide away, and the incoming scene's columns slide
// back together.
class KTTransitionSplitCols : public KTTransitionScene, public KTTransitionEaseScene {
public:
    static KTTransitionSplitCols* create(float duration, KTScene* scene);
    void onEnter() override;
    virtual KTActionInterval* action();
    KTActionInterval* easeActionWithAction(KTActionInterval* action) override;
};

// The same with rows.
class KTTransitionSplitRows : public KTTransitionSplitCols {
public:
    static KTTransitionSplitRows* create(float duration, KTScene* scene);
    KTActionInterval* action() override;
};

} // namespace kite
