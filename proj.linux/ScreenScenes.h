#pragma once

#include <string>

namespace kite {
class KTScene;
} // namespace kite

// The screens `--screen NAME` starts on: those no control of the game opens. "shop" is the shop
// in its pop-up placement, "packages" the gift packages. Leaving one (its back or close button,
// or the back key) goes on to the main menu.
bool isNamedScreen(const std::string& name);
// The names, comma-separated, for the usage text.
std::string namedScreenList();
// Reads the save and builds the screen's scene (autoreleased); null for an unknown name.
kite::KTScene* createNamedScreen(const std::string& name);
