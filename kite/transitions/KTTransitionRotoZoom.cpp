/*
 * Spins and shrinks the outgoing scene away during the first half of the duration, then plays the
 * same motion reversed on the incoming scene during the second half. Both scenes are centred on
 * their anchor so they turn and scale about the middle.
 */
#include "kite/transitions/KTTransitionRotoZoom.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleBy.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"

namespace kite {

KTTransitionRotoZoom* KTTransitionRotoZoom::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionRotoZoom>(duration, scene);
}

void KTTransitionRotoZoom::onEnter() {
    KTTransitionScene::onEnter();
    m_inScene->setScale(0.001f);
    m_outScene->setScale(1.0f);
    m_inScene->setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_outScene->setAnchorPoint(KTPoint(0.5f, 0.5f));
    // Takes the full duration: half of it scales by 0.001 while turning 720 degrees, and the other
    // half waits.
    KTActionInterval* rotozoom =
        KTSequence::create(KTSpawn::create(KTScaleBy::create(m_duration / 2, 0.001f),
                                           KTRotateBy::create(m_duration / 2, 360 * 2), nullptr),
                           KTDelayTime::create(m_duration / 2), nullptr);
    m_outScene->runAction(rotozoom);
    // The reverse runs the wait first, then scales by 1/0.001 and unwinds the turn, so the
    // incoming scene's 0.001 scale returns to exactly 1 before finish runs.
    m_inScene->runAction(KTSequence::create(
        rotozoom->reverse(), KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)),
        nullptr));
}

} // namespace kite
