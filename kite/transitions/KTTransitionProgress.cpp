/*
 * Wipes between scenes with a progress timer laid over a snapshot of one scene. onEnter calls
 * setupTransition to choose the scene to photograph and the percentage range, then renders that
 * scene into a window-sized texture. It asks progressTimerNodeWithRenderTexture for a timer over
 * the picture and animates the timer's percentage, with finish as the last step. The base factory
 * returns null, so the base class on its own ends with a plain switch; each subclass sets the
 * timer's type, direction and starting percentage. onExit removes the timer by its tag.
 */
#include "kite/transitions/KTTransitionProgress.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTProgressFromTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/draw/KTRenderTexture.h"
#include "kite/sprites/KTSprite.h"

namespace kite {

void KTTransitionProgress::onEnter() {
    KTTransitionScene::onEnter();
    setupTransition();

    const KTSize size = KTDirector::sharedDirector()->getWinSize();
    KTRenderTexture* texture =
        KTRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) {
        // Without the picture the wipe cannot run; the switch must still happen.
        finishWithoutEffect("a render texture");
        return;
    }
    texture->getSprite()->setAnchorPoint(KTPoint(0.5f, 0.5f));
    texture->setPosition(KTPoint(size.width / 2, size.height / 2));
    texture->setAnchorPoint(KTPoint(0.5f, 0.5f));

    // Cleared to opaque black before drawing, so any part the scene does not paint shows black in
    // the picture.
    texture->clear(0, 0, 0, 1);
    texture->begin();
    m_sceneToBeModified->visit();
    texture->end();

    // When the picture is of the outgoing scene, the live outgoing scene is hidden and the
    // incoming one shown, so only the picture covers the incoming scene while it wipes away.
    if (m_sceneToBeModified == m_outScene)
        hideOutShowIn();

    KTProgressTimer* node = progressTimerNodeWithRenderTexture(texture);
    if (!node) {
        finishWithoutEffect("a progress timer");
        return;
    }
    // With the default range of 100 to 0, the picture of the outgoing scene goes from fully shown
    // to gone over the whole duration.
    node->runAction(KTSequence::create(
        KTProgressFromTo::create(m_duration, m_from, m_to),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)), nullptr));
    // The tag is what onExit uses to find and remove this node.
    addChild(node, 2, kSceneRadial);
}

void KTTransitionProgress::onExit() {
    // Removed with cleanup before the base onExit runs the scenes' exit and enter calls.
    removeChildByTag(kSceneRadial, true);
    KTTransitionScene::onExit();
}

void KTTransitionProgress::sceneOrder() {
    // The incoming scene is drawn first and the outgoing scene over it, so the snapshot on top
    // decides what is seen.
    m_isInSceneOnTop = false;
}

void KTTransitionProgress::setupTransition() {
    m_sceneToBeModified = m_outScene;
    m_from = 100;
    m_to = 0;
}

// Returning null makes onExit's caller path in onEnter fall back to finishWithoutEffect;
// subclasses override this.
KTProgressTimer* KTTransitionProgress::progressTimerNodeWithRenderTexture(KTRenderTexture*) {
    return nullptr;
}

KTProgressTimer* KTTransitionProgress::centredTimer(KTRenderTexture* texture) {
    const KTSize size = KTDirector::sharedDirector()->getWinSize();
    KTProgressTimer* node = KTProgressTimer::create(texture->getSprite());
    if (!node)
        return nullptr;
    // The picture's rows run upside down.
    node->getSprite()->setFlipY(true);
    node->setPosition(KTPoint(size.width / 2, size.height / 2));
    node->setAnchorPoint(KTPoint(0.5f, 0.5f));
    return node;
}

KTTransitionProgressRadialCCW* KTTransitionProgressRadialCCW::create(float duration,
                                                                     KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressRadialCCW>(duration, scene);
}

KTProgressTimer*
KTTransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    KTProgressTimer* node = centredTimer(texture);
    if (!node)
        return nullptr;
    // Radial timer starting full at 100 and swept away as the percentage falls to 0; the CW
    // variant differs only by reversing the sweep direction.
    node->setType(kKTProgressTimerTypeRadial);
    node->setReverseDirection(false);
    node->setPercentage(100);
    return node;
}

KTTransitionProgressRadialCW* KTTransitionProgressRadialCW::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressRadialCW>(duration, scene);
}

KTProgressTimer*
KTTransitionProgressRadialCW::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    KTProgressTimer* node = centredTimer(texture);
    if (!node)
        return nullptr;
    node->setType(kKTProgressTimerTypeRadial);
    node->setReverseDirection(true);
    node->setPercentage(100);
    return node;
}

namespace {
// A null timer passes straight through, so callers can hand in the result of centredTimer
// unchecked. The midpoint is where the bar grows from, and the rate picks which axes change.
KTProgressTimer* bar(KTProgressTimer* node, const KTPoint& midpoint, const KTPoint& rate,
                     float percentage) {
    if (!node)
        return nullptr;
    node->setType(kKTProgressTimerTypeBar);
    node->setMidpoint(midpoint);
    node->setBarChangeRate(rate);
    node->setPercentage(percentage);
    return node;
}
} // namespace

KTTransitionProgressHorizontal* KTTransitionProgressHorizontal::create(float duration,
                                                                       KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressHorizontal>(duration, scene);
}

KTProgressTimer*
KTTransitionProgressHorizontal::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    // Midpoint (1, 0) with rate (1, 0): only the width changes, measured from the right edge, so
    // the picture retreats toward the right as the percentage drops from 100.
    return bar(centredTimer(texture), KTPoint(1, 0), KTPoint(1, 0), 100);
}

KTTransitionProgressVertical* KTTransitionProgressVertical::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressVertical>(duration, scene);
}

KTProgressTimer*
KTTransitionProgressVertical::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    // Midpoint (0, 0) with rate (0, 1): only the height changes, measured from the bottom edge.
    return bar(centredTimer(texture), KTPoint(0, 0), KTPoint(0, 1), 100);
}

KTTransitionProgressInOut* KTTransitionProgressInOut::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressInOut>(duration, scene);
}

void KTTransitionProgressInOut::sceneOrder() {
    // The live outgoing scene stays drawn over the live incoming one, so the incoming scene is
    // seen only through its growing picture on the timer.
    m_isInSceneOnTop = false;
}

void KTTransitionProgressInOut::setupTransition() {
    // The incoming scene is photographed, and since it is not the outgoing scene, onEnter skips
    // hideOutShowIn and the outgoing scene stays visible under the picture.
    m_sceneToBeModified = m_inScene;
    m_from = 0;
    m_to = 100;
}

KTProgressTimer*
KTTransitionProgressInOut::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    // A centre midpoint with both axes changing, starting at 0: as the percentage rises to 100,
    // the picture grows outward from the middle.
    return bar(centredTimer(texture), KTPoint(0.5f, 0.5f), KTPoint(1, 1), 0);
}

KTTransitionProgressOutIn* KTTransitionProgressOutIn::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionProgressOutIn>(duration, scene);
}

KTProgressTimer*
KTTransitionProgressOutIn::progressTimerNodeWithRenderTexture(KTRenderTexture* texture) {
    // The same shape starting at 100 under the default range, so the outgoing picture shrinks
    // toward the centre and uncovers the incoming scene.
    return bar(centredTimer(texture), KTPoint(0.5f, 0.5f), KTPoint(1, 1), 100);
}

} // namespace kite
