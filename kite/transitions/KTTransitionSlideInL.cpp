/*
 * Slides both scenes together by one window length minus half a point. onEnter places the incoming
 * scene off-screen with initScenes, then builds two separate move actions from action and eases
 * each one. One runs on each scene, and the outgoing scene's sequence ends with finish. The
 * subclasses change only the start position, the move direction and which scene is drawn on top.
 */
#include "kite/transitions/KTTransitionSlideInL.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTEaseOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"

namespace kite {

namespace {
constexpr float kAdjustFactor = 0.5f;
} // namespace

float KTTransitionSlideInL::distance(bool horizontal) const {
    const KTSize s = KTDirector::sharedDirector()->getWinSize();
    // A 480-wide window gives 479.5. The incoming scene moves from -479.5 to 0 while the outgoing
    // scene moves from 0 to 479.5, so the two overlap by half a point.
    return (horizontal ? s.width : s.height) - kAdjustFactor;
}

KTTransitionSlideInL* KTTransitionSlideInL::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSlideInL>(duration, scene);
}

void KTTransitionSlideInL::onEnter() {
    KTTransitionScene::onEnter();
    initScenes();
    KTActionInterval* in = action();
    // Each scene gets its own action object, since each runs on a different node.
    KTActionInterval* out = action();
    m_inScene->runAction(easeActionWithAction(in));
    m_outScene->runAction(KTSequence::create(
        easeActionWithAction(out),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)), nullptr));
}

void KTTransitionSlideInL::sceneOrder() {
    // The incoming scene is drawn under the outgoing one, so the outgoing scene covers the
    // half-point overlap.
    m_isInSceneOnTop = false;
}

void KTTransitionSlideInL::initScenes() {
    m_inScene->setPosition(KTPoint(-distance(true), 0));
}

KTActionInterval* KTTransitionSlideInL::action() {
    return KTMoveBy::create(m_duration, KTPoint(distance(true), 0));
}

KTActionInterval* KTTransitionSlideInL::easeActionWithAction(KTActionInterval* action) {
    // Ease-out with rate 2: the slide starts fast and slows to rest at its end point.
    return KTEaseOut::create(action, 2.0f);
}

KTTransitionSlideInR* KTTransitionSlideInR::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSlideInR>(duration, scene);
}

void KTTransitionSlideInR::sceneOrder() {
    m_isInSceneOnTop = true;
}

void KTTransitionSlideInR::initScenes() {
    // From the right: the incoming scene starts at +479.5 on a 480-wide window and both scenes
    // move by -479.5.
    m_inScene->setPosition(KTPoint(distance(true), 0));
}

KTActionInterval* KTTransitionSlideInR::action() {
    return KTMoveBy::create(m_duration, KTPoint(-distance(true), 0));
}

KTTransitionSlideInT* KTTransitionSlideInT::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSlideInT>(duration, scene);
}

void KTTransitionSlideInT::sceneOrder() {
    m_isInSceneOnTop = false;
}

void KTTransitionSlideInT::initScenes() {
    // From the top: the incoming scene starts one window height up, and both scenes move down by
    // the same amount.
    m_inScene->setPosition(KTPoint(0, distance(false)));
}

KTActionInterval* KTTransitionSlideInT::action() {
    return KTMoveBy::create(m_duration, KTPoint(0, -distance(false)));
}

KTTransitionSlideInB* KTTransitionSlideInB::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionSlideInB>(duration, scene);
}

void KTTransitionSlideInB::sceneOrder() {
    m_isInSceneOnTop = true;
}

void KTTransitionSlideInB::initScenes() {
    // From the bottom: the incoming scene starts one window height down, and both scenes move up.
    m_inScene->setPosition(KTPoint(0, -distance(false)));
}

KTActionInterval* KTTransitionSlideInB::action() {
    return KTMoveBy::create(m_duration, KTPoint(0, distance(false)));
}

} // namespace kite
