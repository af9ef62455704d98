/*
 * Switches the outgoing scene's tiles off in a shuffled order. The outgoing scene is drawn over
 * the incoming one, so each tile that goes out lets the incoming scene show through. The grid is
 * sized to the window's shape, and the action runs uneased before finish.
 */
#include "kite/transitions/KTTransitionTurnOffTiles.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTTurnOffTiles.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTTransitionTurnOffTiles* KTTransitionTurnOffTiles::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionTurnOffTiles>(duration, scene);
}

void KTTransitionTurnOffTiles::sceneOrder() {
    // The outgoing scene is drawn on top, so the tiles turned off uncover the incoming scene
    // below.
    m_isInSceneOnTop = false;
}

KTSize KTTransitionTurnOffTiles::tileGridSize() {
    const KTSize s = KTDirector::sharedDirector()->getWinSize();
    const float aspect = s.width / s.height;
    // Columns are truncated toward zero: a 480x320 window has an aspect of 1.5 and gives 18
    // columns by 12 rows.
    return KTSize(static_cast<float>(static_cast<int>(12 * aspect)), 12);
}

void KTTransitionTurnOffTiles::onEnter() {
    KTTransitionScene::onEnter();
    const KTSize grid = tileGridSize();
    if (!tiledGridOrFinish(grid))
        return;
    KTTurnOffTiles* toff = KTTurnOffTiles::create(m_duration, grid);
    m_outScene->runAction(
        KTSequence::create(easeActionWithAction(toff),
                           KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)),
                           KTStopGrid::create(), nullptr));
}

KTActionInterval* KTTransitionTurnOffTiles::easeActionWithAction(KTActionInterval* action) {
    // Returns the action unchanged, so the tiles turn off at an even rate.
    return action;
}

} // namespace kite
