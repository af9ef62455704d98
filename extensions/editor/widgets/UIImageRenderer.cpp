/*
 * Implements the shared image helpers. They take a bare KTNode and decide, either from a scale9
 * flag or by a dynamic_cast, whether it is a KTScale9Sprite or a plain KTSprite.
 */
#include "extensions/editor/widgets/UIImageRenderer.h"

#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

using kite::extension::KTScale9Sprite;

KTNode* createImageRenderer(bool scale9) {
    if (scale9)
        return KTScale9Sprite::create();
    return KTSprite::create();
}

void loadImageRenderer(KTNode* renderer, bool scale9, const char* name, int kind,
                       const KTRect& capInsets) {
    // A null renderer, or a kind other than 0 or 1, loads nothing and leaves the insets unchanged.
    if (!renderer || (kind != 0 && kind != 1))
        return;
    if (scale9) {
        // The static_cast relies on the scale9 flag matching how createImageRenderer made the
        // node.
        auto* image = static_cast<KTScale9Sprite*>(renderer);
        if (kind == 1)
            image->initWithSpriteFrameName(name);
        else
            image->initWithFile(name);
        image->setCapInsets(capInsets);
        return;
    }
    auto* sprite = static_cast<KTSprite*>(renderer);
    if (kind == 1)
        sprite->initWithSpriteFrameName(name);
    else
        sprite->initWithFile(name);
}

void setImageCapInsets(KTNode* renderer, const KTRect& capInsets) {
    // The dynamic_cast makes this a no-op for plain sprites, and the same holds for the
    // preferred-size helper.
    if (auto* image = dynamic_cast<KTScale9Sprite*>(renderer))
        image->setCapInsets(capInsets);
}

void setImagePreferredSize(KTNode* renderer, const KTSize& size) {
    if (auto* image = dynamic_cast<KTScale9Sprite*>(renderer))
        image->setPreferredSize(size);
}

void scaleImageToSize(KTNode* renderer, const KTSize& content, const KTSize& size) {
    // A zero or negative content size would give an infinite or negative scale, so such an image
    // stays at scale 1.
    if (content.width <= 0.0f || content.height <= 0.0f) {
        renderer->setScale(1.0f);
        return;
    }
    // For example, content of 50x20 fitted into 100x30 gives scales 2 and 1.5.
    renderer->setScaleX(size.width / content.width);
    renderer->setScaleY(size.height / content.height);
}

void flipImageX(KTNode* renderer, bool scale9, bool flipped) {
    if (scale9)
        renderer->setScaleX(flipped ? -1.0f : 1.0f);
    else
        static_cast<KTSprite*>(renderer)->setFlipX(flipped);
}

void flipImageY(KTNode* renderer, bool scale9, bool flipped) {
    if (scale9)
        renderer->setScaleY(flipped ? -1.0f : 1.0f);
    else
        static_cast<KTSprite*>(renderer)->setFlipY(flipped);
}

} // namespace kite::ui

namespace kite::ui {
// Unlike scaleImageToSize, the ignore branch writes the renderer's content size back into
// widgetSize.
void fitRendererToWidgetSize(KTNode* renderer, bool ignoreSize, KTSize& widgetSize) {
    if (ignoreSize) {
        renderer->setScale(1.0f);
        widgetSize = renderer->getContentSize();
        return;
    }
    scaleImageToSize(renderer, renderer->getContentSize(), widgetSize);
}
} // namespace kite::ui
