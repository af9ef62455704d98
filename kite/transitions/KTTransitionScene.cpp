/*
 * Base for scene transitions. It keeps retained references to the incoming and outgoing scenes,
 * draws both in the order sceneOrder chose, and drives their lifecycle calls. A subclass's onEnter
 * starts actions whose last step calls finish. finish resets both scenes and schedules
 * setNewScene, which asks the director to replace this transition with the incoming scene. onExit
 * and cleanup then either complete that hand-over or, when it never happened, tear down the
 * incoming scene too.
 */
#include "kite/transitions/KTTransitionScene.h"

#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/effects/KTTiledGrid3D.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTCamera.h"

namespace kite {

KTTransitionScene::KTTransitionScene() = default;

KTTransitionScene::~KTTransitionScene() {
    // These releases balance the retains taken in initWithDuration.
    KT_SAFE_RELEASE(m_inScene);
    KT_SAFE_RELEASE(m_outScene);
}

bool KTTransitionScene::initWithDuration(float duration, KTScene* scene) {
    if (!KTScene::init())
        return false;
    m_duration = duration;
    m_inScene = scene;
    KT_SAFE_RETAIN(m_inScene);
    m_outScene = KTDirector::sharedDirector()->getRunningScene();
    // With no running scene, an empty scene takes its place, so the outgoing pointer is never null
    // in the other methods. The incoming scene may be null; draw, finish and the lifecycle methods
    // check it.
    if (!m_outScene) {
        m_outScene = KTScene::create();
        m_outScene->init();
    }
    m_outScene->retain();
    // A virtual call from init rather than the constructor, so a subclass's override runs and can
    // read fields set before this init.
    sceneOrder();
    return true;
}

void KTTransitionScene::sceneOrder() {
    m_isInSceneOnTop = true;
}

void KTTransitionScene::draw() {
    KTScene::draw();
    // For example, when true the outgoing scene is visited first and the incoming scene is painted
    // over it.
    if (m_isInSceneOnTop) {
        m_outScene->visit();
        if (m_inScene)
            m_inScene->visit();
    } else {
        if (m_inScene)
            m_inScene->visit();
        m_outScene->visit();
    }
}

void KTTransitionScene::finish() {
    // Position, scale, rotation and camera are reset so neither scene keeps a trace of the
    // animation once it runs normally.
    if (m_inScene) {
        m_inScene->setVisible(true);
        m_inScene->setPosition(KTPoint(0, 0));
        m_inScene->setScale(1.0f);
        m_inScene->setRotation(0.0f);
        m_inScene->getCamera()->restore();
    }
    m_outScene->setVisible(false);
    m_outScene->setPosition(KTPoint(0, 0));
    m_outScene->setScale(1.0f);
    m_outScene->setRotation(0.0f);
    m_outScene->getCamera()->restore();

    // Deferred to a scheduled call rather than replacing the scene inside the action callback that
    // called finish.
    schedule(schedule_selector(KTTransitionScene::setNewScene), 0);
}

void KTTransitionScene::setNewScene(float) {
    // Unscheduled first so the hand-over runs only once.
    unschedule(schedule_selector(KTTransitionScene::setNewScene));
    KTDirector* director = KTDirector::sharedDirector();
    // Stored here for cleanup, which runs after the director has replaced this scene.
    m_isSendCleanupToScene = director->isSendCleanupToScene();
    // A newer transition that took this one as its outgoing scene owns the hand-over now;
    // replacing from here would throw its incoming scene away.
    if (director->getRunningScene() == this) {
        director->replaceScene(m_inScene);
        m_handedOver = true;
    }
    m_outScene->setVisible(true);
}

void KTTransitionScene::hideOutShowIn() {
    if (m_inScene)
        m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void KTTransitionScene::finishWithoutEffect(const char* what) {
    KTLog("transition: %s could not be made; switching scenes without the effect", what);
    finish();
}

bool KTTransitionScene::tiledGridOrFinish(const KTSize& gridSize) {
    if (KTTiledGrid3D::create(gridSize))
        return true;
    finishWithoutEffect("a grid");
    return false;
}

void KTTransitionScene::onEnter() {
    KTScene::onEnter();
    // Touch dispatch is turned back on in onExit.
    KTDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    m_outScene->onExitTransitionDidStart();
    if (m_inScene)
        m_inScene->onEnter();
}

void KTTransitionScene::onExit() {
    KTDirector* director = KTDirector::sharedDirector();
    // Exited without handing over: a newer transition took this one as its outgoing scene, or
    // the director is being purged. The incoming scene is then dropped, not handed over.
    m_superseded = !m_handedOver;
    KTScene::onExit();
    director->getTouchDispatcher()->setDispatchEvents(true);
    m_outScene->onExit();
    if (!m_inScene)
        return;
    if (m_superseded) {
        m_inScene->onExitTransitionDidStart();
        m_inScene->onExit();
    } else {
        // On the normal path the incoming scene already got onEnter in this class's onEnter, so
        // only its enter-finished call is left.
        m_inScene->onEnterTransitionDidFinish();
    }
}

void KTTransitionScene::cleanup() {
    KTScene::cleanup();
    // The outgoing scene is cleaned up when the director asked for cleanup, or when the transition
    // was superseded.
    if (m_isSendCleanupToScene || m_superseded)
        m_outScene->cleanup();
    if (m_superseded && m_inScene)
        m_inScene->cleanup();
}

bool KTTransitionSceneOriented::initWithDuration(float duration, KTScene* scene,
                                                 tOrientation orientation) {
    // Stored before the base init so that sceneOrder, called from that init, can already see it.
    m_orientation = orientation;
    return KTTransitionScene::initWithDuration(duration, scene);
}

} // namespace kite
