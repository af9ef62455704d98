#pragma once

#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/menus/KTMenuItem.h"

namespace kite {
class KTLabelAtlas;
class KTMenuItemImage;
class KTNode;
class KTObject;
class KTSprite;
} // namespace kite

// Small builders the popups and the screens they open share.
namespace popup {

// A sprite of an image in a folder (the error image when it is missing).
kite::KTSprite* sprite(const char* folder, const char* name);
// An image button of two images of one folder.
kite::KTMenuItemImage* imageButton(const char* folder, const char* up, const char* down,
                                   kite::KTObject* target, kite::SEL_MenuHandler handler);
// A character-map number label: cells of w x h starting at '0'.
kite::KTLabelAtlas* numberLabel(int value, const char* folder, const char* file, unsigned w,
                                unsigned h);
// The click sound of every button.
void playClick();
// A pressed button: locked for the delay (when it is a menu item) and the click played.
void pressed(kite::KTObject* sender, float lockSeconds = 1.0f);
// Posts a refresh type to the ready screen's queue (drained by the ready screen).
void postReadyMessage(int refreshType);
// The on-stage node of a screen registered in DataCenter by its typed pointer, or null when it
// is not in the running scene. The registry keeps pointers of classes above the popups; the node
// is found by the address of its complete object.
kite::KTNode* screenNode(const void* screen);
// The design-size root every screen and popup builds on: centred in the window, fit-scaled.
kite::KTNode* designRoot();

} // namespace popup
