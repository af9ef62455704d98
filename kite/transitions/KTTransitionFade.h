#pragma once

#include "kite/shaders/KTTypes.h"
#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// Fades the outgoing scene out to a colour, then the incoming scene in from it.
class KTTransitionFade : public KTTransitionScene {
public:
    static KTTransitionFade* create(float duration, KTScene* scene, const ktColor3B& color);
    static KTTransitionFade* create(float duration, KTScene* scene);

    virtual bool initWithDuration(float duration, KTScene* scene, const ktColor3B& color);
    bool initWithDuration(float duration, KTScene* scene) override;

    void onEnter() override;
    void onExit() override;

protected:
    ktColor4B m_color{0, 0, 0, 0};
};

} // namespace kite
