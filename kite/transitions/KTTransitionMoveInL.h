#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The incoming scene moves in over the outgoing one from the left (R, T, B: right, top, bottom).
class KTTransitionMoveInL : public KTTransitionScene, public KTTransitionEaseScene {
public:
    static KTTransitionMoveInL* create(float duration, KTScene* scene);
    void onEnter() override;
    virtual void initScenes();
    virtual KTActionInterval* action();
    KTActionInterval* easeActionWithAction(KTActionInterval* action) override;
};

class KTTransitionMoveInR : public KTTransitionMoveInL {
public:
    static KTTransitionMoveInR* create(float duration, KTScene* scene);
    void initScenes() override;
};

class KTTransitionMoveInT : public KTTransitionMoveInL {
public:
    static KTTransitionMoveInT* create(float duration, KTScene* scene);
    void initScenes() override;
};

class KTTransitionMoveInB : public KTTransitionMoveInL {
public:
    static KTTransitionMoveInB* create(float duration, KTScene* scene);
    void initScenes() override;
};

} // namespace kite
