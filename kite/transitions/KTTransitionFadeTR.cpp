/*
 * Tile-fade transitions. onEnter asks tiledGridOrFinish for a grid of the size
 * KTTransitionTurnOffTiles::tileGridSize gives, runs a tile action on the outgoing scene, then
 * finishes and stops the grid. The four classes differ only in the action actionWithSize returns.
 */
#include "kite/transitions/KTTransitionFadeTR.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTFadeOutTRTiles.h"
#include "kite/actions/KTSequence.h"
#include "kite/transitions/KTTransitionTurnOffTiles.h"

namespace kite {

KTTransitionFadeTR* KTTransitionFadeTR::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionFadeTR>(duration, scene);
}

void KTTransitionFadeTR::sceneOrder() {
    // Clearing this flag keeps the incoming scene below, so the outgoing scene's fading tiles
    // uncover it.
    m_isInSceneOnTop = false;
}

void KTTransitionFadeTR::onEnter() {
    KTTransitionScene::onEnter();
    const KTSize grid = KTTransitionTurnOffTiles::tileGridSize();
    // When no grid can be had, onEnter starts no action.
    if (!tiledGridOrFinish(grid))
        return;
    m_outScene->runAction(
        KTSequence::create(easeActionWithAction(actionWithSize(grid)),
                           KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)),
                           KTStopGrid::create(), nullptr));
}

KTActionInterval* KTTransitionFadeTR::actionWithSize(const KTSize& size) {
    // Each tile action runs for the full transition duration over the grid size it is given.
    return KTFadeOutTRTiles::create(m_duration, size);
}

KTActionInterval* KTTransitionFadeTR::easeActionWithAction(KTActionInterval* action) {
    // No easing: the tile action runs exactly as actionWithSize returns it.
    return action;
}

KTTransitionFadeBL* KTTransitionFadeBL::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionFadeBL>(duration, scene);
}

KTActionInterval* KTTransitionFadeBL::actionWithSize(const KTSize& size) {
    return KTFadeOutBLTiles::create(m_duration, size);
}

KTTransitionFadeUp* KTTransitionFadeUp::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionFadeUp>(duration, scene);
}

KTActionInterval* KTTransitionFadeUp::actionWithSize(const KTSize& size) {
    return KTFadeOutUpTiles::create(m_duration, size);
}

KTTransitionFadeDown* KTTransitionFadeDown::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionFadeDown>(duration, scene);
}

KTActionInterval* KTTransitionFadeDown::actionWithSize(const KTSize& size) {
    return KTFadeOutDownTiles::create(m_duration, size);
}

} // namespace kite
