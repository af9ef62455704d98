/*
 * Slide-in transitions. onEnter places the incoming scene off screen through initScenes, then
 * moves it to the origin over the whole duration with an ease-out of rate 2, and finishes. The L,
 * R, T and B classes differ only in the start position initScenes sets, and the outgoing scene is
 * not moved.
 */
#include "kite/transitions/KTTransitionMoveInL.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTEaseOut.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTTransitionMoveInL* KTTransitionMoveInL::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionMoveInL>(duration, scene);
}

void KTTransitionMoveInL::onEnter() {
    KTTransitionScene::onEnter();
    // Must run before the move starts, since the move ends at the origin from wherever the scene
    // sits.
    initScenes();
    m_inScene->runAction(KTSequence::create(
        easeActionWithAction(action()),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)), nullptr));
}

KTActionInterval* KTTransitionMoveInL::action() {
    return KTMoveTo::create(m_duration, KTPoint(0, 0));
}

KTActionInterval* KTTransitionMoveInL::easeActionWithAction(KTActionInterval* action) {
    return KTEaseOut::create(action, 2.0f);
}

void KTTransitionMoveInL::initScenes() {
    // Example: on a 480-wide window, the scene starts at x = -480, fully left of the screen.
    m_inScene->setPosition(KTPoint(-KTDirector::sharedDirector()->getWinSize().width, 0));
}

KTTransitionMoveInR* KTTransitionMoveInR::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionMoveInR>(duration, scene);
}

void KTTransitionMoveInR::initScenes() {
    m_inScene->setPosition(KTPoint(KTDirector::sharedDirector()->getWinSize().width, 0));
}

KTTransitionMoveInT* KTTransitionMoveInT::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionMoveInT>(duration, scene);
}

void KTTransitionMoveInT::initScenes() {
    m_inScene->setPosition(KTPoint(0, KTDirector::sharedDirector()->getWinSize().height));
}

KTTransitionMoveInB* KTTransitionMoveInB::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionMoveInB>(duration, scene);
}

void KTTransitionMoveInB::initScenes() {
    m_inScene->setPosition(KTPoint(0, -KTDirector::sharedDirector()->getWinSize().height));
}

} // namespace kite
