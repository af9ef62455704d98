/*
 * Runs a jump-and-zoom transition. During the first half, the outgoing scene shrinks to half scale
 * and jumps one window width left. The incoming scene waits at half scale one window width to the
 * right, jumps in during the third quarter, grows to full size in the last quarter, and then
 * finishes.
 */
#include "kite/transitions/KTTransitionJumpZoom.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTTransitionJumpZoom* KTTransitionJumpZoom::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionJumpZoom>(duration, scene);
}

void KTTransitionJumpZoom::onEnter() {
    KTTransitionScene::onEnter();
    const KTSize s = KTDirector::sharedDirector()->getWinSize();
    m_inScene->setScale(0.5f);
    m_inScene->setPosition(KTPoint(s.width, 0));
    // Centred anchors make each scene scale about its middle.
    m_inScene->setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_outScene->setAnchorPoint(KTPoint(0.5f, 0.5f));

    // One jump serves both scenes, one after the other.
    KTActionInterval* jump = KTJumpBy::create(m_duration / 4, KTPoint(-s.width, 0), s.width / 4, 2);
    KTActionInterval* scaleIn = KTScaleTo::create(m_duration / 4, 1.0f);
    KTActionInterval* scaleOut = KTScaleTo::create(m_duration / 4, 0.5f);
    KTActionInterval* jumpZoomOut = KTSequence::create(scaleOut, jump, nullptr);
    KTActionInterval* jumpZoomIn = KTSequence::create(jump, scaleIn, nullptr);
    // Example: for 2 seconds, the incoming scene waits 1 s, jumps until 1.5 s and grows until 2 s.
    KTActionInterval* delay = KTDelayTime::create(m_duration / 2);
    m_outScene->runAction(jumpZoomOut);
    m_inScene->runAction(KTSequence::create(
        delay, jumpZoomIn, KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)),
        nullptr));
}

} // namespace kite
