/*
 * Curls a scene like a book page with a 3D page-turn grid effect. The constructor arguments pass
 * through initWithDuration, which stores the backwards flag before the base init runs sceneOrder.
 * onEnter sizes a grid to the window and builds the curl with actionWithSize. It then runs the
 * curl, finish and a grid stop in one sequence on whichever scene is being curled.
 */
#include "kite/transitions/KTTransitionPageTurn.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTGridAction.h"
#include "kite/actions/KTPageTurn3D.h"
#include "kite/actions/KTReverseTime.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTShow.h"
#include "kite/director/KTDirector.h"
#include "kite/effects/KTGrid3D.h"

namespace kite {

KTTransitionPageTurn* KTTransitionPageTurn::create(float duration, KTScene* scene, bool backwards) {
    return ktCreateTransition<KTTransitionPageTurn>(duration, scene, backwards);
}

bool KTTransitionPageTurn::initWithDuration(float duration, KTScene* scene, bool backwards) {
    // Set before the base init, because that init calls sceneOrder, which reads this flag to put
    // the incoming scene on top only when backwards.
    m_back = backwards;
    return KTTransitionScene::initWithDuration(duration, scene);
}

void KTTransitionPageTurn::sceneOrder() {
    m_isInSceneOnTop = m_back;
}

KTActionInterval* KTTransitionPageTurn::actionWithSize(const KTSize& vector) {
    KTActionInterval* turn = KTPageTurn3D::create(m_duration, vector);
    // Backwards plays the same curl in reverse time, so the page unrolls into place instead of
    // curling away.
    return m_back ? KTReverseTime::create(turn) : turn;
}

void KTTransitionPageTurn::onEnter() {
    KTTransitionScene::onEnter();
    const KTSize s = KTDirector::sharedDirector()->getWinSize();
    // Sixteen cells run along the longer side: a 1024x768 window gives 16x12, and 768x1024 gives
    // 12x16.
    const KTSize grid = s.width > s.height ? KTSize(16, 12) : KTSize(12, 16);
    if (!KTGrid3D::create(grid)) {
        // When the grid cannot be made, finish still runs, so the scene switch happens without the
        // curl.
        finishWithoutEffect("a grid");
        return;
    }
    KTActionInterval* action = actionWithSize(grid);
    KTCallFunc* finish = KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish));
    if (m_back) {
        // The incoming scene is drawn on top when backwards, so it stays hidden until the
        // sequence's first step shows it as the reversed curl starts.
        m_inScene->setVisible(false);
        m_inScene->runAction(
            KTSequence::create(KTShow::create(), action, finish, KTStopGrid::create(), nullptr));
    } else {
        // Forwards, the outgoing scene is drawn on top and curls off to uncover the incoming one;
        // finish runs before the grid is stopped.
        m_outScene->runAction(KTSequence::create(action, finish, KTStopGrid::create(), nullptr));
    }
}

} // namespace kite
