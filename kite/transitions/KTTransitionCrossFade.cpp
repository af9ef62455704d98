/*
 * Cross-fades two scenes through snapshots. On enter, each scene is drawn once into a window-sized
 * render texture, and both pictures go onto a transparent colour layer. The outgoing picture then
 * fades to zero opacity over the whole duration, after which the scenes are swapped and the
 * transition finishes. draw stays empty while the pictures show, and onExit removes the layer by
 * its tag.
 */
#include "kite/transitions/KTTransitionCrossFade.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTRenderTexture.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"

namespace kite {

namespace {
KTRenderTexture* picture(KTScene* scene, const KTSize& size) {
    KTRenderTexture* texture =
        KTRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture)
        return nullptr;
    texture->getSprite()->setAnchorPoint(KTPoint(0.5f, 0.5f));
    texture->setPosition(KTPoint(size.width / 2, size.height / 2));
    texture->setAnchorPoint(KTPoint(0.5f, 0.5f));
    // Only what the scene's visit draws between begin and end lands in the texture.
    texture->begin();
    scene->visit();
    texture->end();
    return texture;
}
} // namespace

KTTransitionCrossFade* KTTransitionCrossFade::create(float duration, KTScene* scene) {
    return ktCreateTransition<KTTransitionCrossFade>(duration, scene);
}

void KTTransitionCrossFade::draw() {
    // The pictures on the layer stand in for both scenes.
}

void KTTransitionCrossFade::onEnter() {
    KTTransitionScene::onEnter();
    const KTSize size = KTDirector::sharedDirector()->getWinSize();
    KTLayerColor* layer = KTLayerColor::create(ktColor4B{0, 0, 0, 0});

    KTRenderTexture* inTexture = picture(m_inScene, size);
    // The outgoing picture is made only once the incoming one exists.
    KTRenderTexture* outTexture = inTexture ? picture(m_outScene, size) : nullptr;
    if (!inTexture || !outTexture) {
        // Without pictures the transition would never end and touches would stay off.
        finishWithoutEffect("a render texture");
        return;
    }
    inTexture->getSprite()->setBlendFunc(ktBlendFunc{GL_ONE, GL_ONE});
    // Only the outgoing picture blends by its source alpha, so its opacity, fading from 255 to 0,
    // sets how much of it covers what lies beneath.
    outTexture->getSprite()->setBlendFunc(ktBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    inTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->setOpacity(255);

    // hideOutShowIn runs only once the fade reaches 0, and finish runs after it.
    outTexture->getSprite()->runAction(KTSequence::create(
        KTFadeTo::create(m_duration, 0),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::hideOutShowIn)),
        KTCallFunc::create(this, callfunc_selector(KTTransitionScene::finish)), nullptr));
    addChild(layer, 2, kSceneFade);
}

void KTTransitionCrossFade::onExit() {
    // Removed by the same tag it was added with in onEnter.
    removeChildByTag(kSceneFade, false);
    KTTransitionScene::onExit();
}

} // namespace kite
