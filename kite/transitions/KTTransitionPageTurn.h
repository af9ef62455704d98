#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// Curls the outgoing scene away like a book page, or backwards curls the incoming scene in.
// Needs the director's depth test on while it runs.
class KTTransitionPageTurn : public KTTransitionScene {
public:
    static KTTransitionPageTurn* create(float duration, KTScene* scene, bool backwards);
    virtual bool initWithDuration(float duration, KTScene* scene, bool backwards);
    using KTTransitionScene::initWithDuration;

    void onEnter() override;
    void sceneOrder() override;
    KTActionInterval* actionWithSize(const KTSize& vector);

protected:
    bool m_back = false;
};

} // namespace kite
