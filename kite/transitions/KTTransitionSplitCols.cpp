/*
 * Splits the screen into three columns, or three rows in the subclass, over half the duration. At
 * the midpoint it swaps which scene is visible, then plays the split in reverse to close the
 * incoming scene back together. The whole sequence is eased in-out and runs on the transition node
 * itself, so the grid covers whichever scene is shown.
 */
#include "kite/transitions/KTTransitionSplitCols.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTGridAction.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSplitCols.h"
#include "kite/actions/KTSplitRows.h"

namespace kite {

KTTransitionSplitCols* KTTransitionSplitCols::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSplitCols>(duration, scene);
}

void KTTransitionSplitCols::onEnter() {
    KTTransitionScene::onEnter();
    // Kept hidden until hideOutShowIn runs at the midpoint of the sequence.
    m_inScene->setVisible(false);
    // action returns a grid action, and its grid size is needed to check that a tiled grid can be
    // made.
    KTGridAction* split = static_cast<KTGridAction*>(action());
    // When no tiled grid can be made, tiledGridOrFinish has already switched the scenes, so
    // nothing is run.
    if (!tiledGridOrFinish(split->getGridSize()))
        return;
    KTActionInterval* seq = KTSequence::create(
        split, KTCallFunc::create(this, callfunc_selector(KTTransitionScene::hideOutShowIn)),
        split->reverse(), nullptr);
    runAction(
        KTSequence::create(easeActionWithAction(seq),
                           KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)),
                           KTStopGrid::create(), nullptr));
}

KTActionInterval* KTTransitionSplitCols::action() {
    return KTSplitCols::create(m_duration / 2.0f, 3);
}

KTActionInterval* KTTransitionSplitCols::easeActionWithAction(KTActionInterval* action) {
    // Ease in-out at rate 3 over the whole split, swap and reverse, so the middle of the motion
    // moves fastest.
    return KTEaseInOut::create(action, 3.0f);
}

KTTransitionSplitRows* KTTransitionSplitRows::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSplitRows>(duration, scene);
}

KTActionInterval* KTTransitionSplitRows::action() {
    return KTSplitRows::create(m_duration / 2.0f, 3);
}

} // namespace kite
