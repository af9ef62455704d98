/*
 * Declares a sprite menu item built from image paths. Every create overload passes null for the
 * images and callback it omits.
 */
#pragma once

#include "kite/menus/KTMenuItemSprite.h"

namespace kite {

// A sprite item whose images are loaded from image files.
class KTMenuItemImage : public KTMenuItemSprite {
public:
    KTMenuItemImage();
    ~KTMenuItemImage() override;

    static KTMenuItemImage* create();
    // Normal and selected images only, with no disabled image and no callback.
    static KTMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static KTMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const char* disabledImage);
    // Normal and selected images with a callback but no disabled image.
    static KTMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   KTObject* target, SEL_MenuHandler selector);
    static KTMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const char* disabledImage, KTObject* target,
                                   SEL_MenuHandler selector);

    // Builds an item with no images, so it has no size until a normal image is set.
    bool init() override;
    bool initWithNormalImage(const char* normalImage, const char* selectedImage,
                             const char* disabledImage, KTObject* target, SEL_MenuHandler selector);
};

} // namespace kite
