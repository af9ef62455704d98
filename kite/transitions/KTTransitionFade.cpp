/*
 * Fades through a solid colour. onEnter hides the incoming scene and adds a colour layer whose
 * alpha starts at 0. The layer fades in over half the duration, the scenes swap, it fades out over
 * the other half, and the transition finishes. onExit removes the layer by its tag.
 */
#include "kite/transitions/KTTransitionFade.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/nodes/KTLayerColor.h"

namespace kite {

KTTransitionFade* KTTransitionFade::create(float duration, KTScene* scene, const ktColor3B& color) {
    return ktCreateWith<KTTransitionFade>(
        [&](KTTransitionFade* t) { return t->initWithDuration(duration, scene, color); });
}

KTTransitionFade* KTTransitionFade::create(float duration, KTScene* scene) {
    // Without a colour argument, the fade goes through black.
    return create(duration, scene, ktColor3B{0, 0, 0});
}

bool KTTransitionFade::initWithDuration(float duration, KTScene* scene, const ktColor3B& color) {
    if (!KTTransitionScene::initWithDuration(duration, scene))
        return false;
    // Alpha 0 keeps the layer invisible until the fade-in raises it. Example: a 1-second
    // transition reaches the full colour at 0.5 s, swaps scenes there, and clears at 1 s.
    m_color = ktColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool KTTransitionFade::initWithDuration(float duration, KTScene* scene) {
    return initWithDuration(duration, scene, ktColor3B{0, 0, 0});
}

void KTTransitionFade::onEnter() {
    KTTransitionScene::onEnter();
    KTLayerColor* layer = KTLayerColor::create(m_color);
    if (m_inScene)
        m_inScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    KTNode* f = getChildByTag(kSceneFade);
    f->runAction(KTSequence::create(
        KTFadeIn::create(m_duration / 2),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::hideOutShowIn)),
        KTFadeOut::create(m_duration / 2),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)), nullptr));
}

void KTTransitionFade::onExit() {
    KTTransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

} // namespace kite
