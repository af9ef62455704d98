/*
 * Creates sprite menu items from image file paths: each non-null path is loaded into a sprite and
 * the three sprites go to initWithNormalSprite, which makes them children and sizes the item.
 * Every create overload fills the absent arguments with null and funnels into the five-argument
 * one. A null path leaves that image slot empty, and so does a file that yields no sprite; with no
 * normal image the item keeps its default content size, which the menu's hit test then uses.
 */
#include "kite/menus/KTMenuItemImage.h"

#include "kite/base/KTCreator.h"
#include "kite/sprites/KTSprite.h"

namespace kite {

KTMenuItemImage::KTMenuItemImage() = default;
KTMenuItemImage::~KTMenuItemImage() = default;

KTMenuItemImage* KTMenuItemImage::create() {
    return ktCreateWith<KTMenuItemImage>([&](KTMenuItemImage* item) { return item->init(); });
}

KTMenuItemImage* KTMenuItemImage::create(const char* normalImage, const char* selectedImage) {
    return create(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

KTMenuItemImage* KTMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

KTMenuItemImage* KTMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         KTObject* target, SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, nullptr, target, selector);
}

KTMenuItemImage* KTMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage, KTObject* target,
                                         SEL_MenuHandler selector) {
    return ktCreateWith<KTMenuItemImage>([&](KTMenuItemImage* item) {
        return item->initWithNormalImage(normalImage, selectedImage, disabledImage, target,
                                         selector);
    });
}

// Creates an item with no images, target or selector.
bool KTMenuItemImage::init() {
    return initWithNormalImage(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool KTMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, KTObject* target,
                                          SEL_MenuHandler selector) {
    // A file that cannot be loaded gives no image (the sprite creator logs nothing, returns null).
    KTNode* normal = normalImage ? KTSprite::create(normalImage) : nullptr;
    // The selected and disabled paths are optional and are loaded the same way as the normal one.
    KTNode* selected = selectedImage ? KTSprite::create(selectedImage) : nullptr;
    KTNode* disabled = disabledImage ? KTSprite::create(disabledImage) : nullptr;
    return initWithNormalSprite(normal, selected, disabled, target, selector);
}

} // namespace kite
