#pragma once

#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/menus/KTMenuItem.h"

namespace kite {
class KTMenuItemImage;
class KTNode;
class KTScene;
class KTSprite;
} // namespace kite

// Small builders the menu screens share.
namespace MenuNodes {

// Image folders of the screens.
inline constexpr const char* kCommon = "images/Common/";
inline constexpr const char* kReady = "images/Scene/Ready/";
inline constexpr const char* kTip = "images/Scene/Tip/";
inline constexpr const char* kTopNode = "images/Scene/TopNode/";
inline constexpr const char* kTop = "images/Scene/MainGame/top/";
inline constexpr const char* kPromote = "images/Scene/Promote/";

// The path of an image, the error image when it is missing.
std::string image(const char* folder, const char* name);
kite::KTSprite* sprite(const char* folder, const char* name);
// A sprite placed on a parent.
kite::KTSprite* addSprite(kite::KTNode* parent, const char* folder, const char* name,
                          const kite::KTPoint& at, int zOrder = 0);
kite::KTMenuItemImage* button(const char* folder, const char* up, const char* down,
                              kite::KTObject* target, kite::SEL_MenuHandler handler);

// A new scene holding the screen; null when the screen is null (its init failed).
kite::KTScene* sceneOf(kite::KTNode* screen);

// A relative move of 0.3 s, eased back-out for what arrives and back-in for what leaves.
void slide(kite::KTNode* node, const kite::KTPoint& by, bool arriving);

// The text with its first "%d" replaced by the number; any other "%" stays as it is, so a text
// of the string table is never read as a format.
std::string withNumber(const std::string& text, int number);

} // namespace MenuNodes
