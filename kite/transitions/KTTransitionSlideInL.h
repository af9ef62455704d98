#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// Both scenes slide together: the incoming one from the left (R, T, B: right, top, bottom) pushes
// the outgoing one out.
class KTTransitionSlideInL : public KTTransitionScene, public KTTransitionEaseScene {
public:
    static KTTransitionSlideInL* create(float duration, KTScene* scene);
    void onEnter() override;
    void sceneOrder() override;
    virtual void initScenes();
    virtual KTActionInterval* action();
    KTActionInterval* easeActionWithAction(KTActionInterval* action) override;

protected:
    // Scenes overlap by half a point, so no seam shows between them.
    float distance(bool horizontal) const;
};

class KTTransitionSlideInR : public KTTransitionSlideInL {
public:
    static KTTransitionSlideInR* create(float duration, KTScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    KTActionInterval* action() override;
};

class KTTransitionSlideInT : public KTTransitionSlideInL {
public:
    static KTTransitionSlideInT* create(float duration, KTScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    KTActionInterval* action() override;
};

class KTTransitionSlideInB : public KTTransitionSlideInL {
public:
    static KTTransitionSlideInB* create(float duration, KTScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    KTActionInterval* action() override;
};

} // namespace kite
