#pragma once

#include <string>

#include "Classes/toolkit/Installable.h"

namespace kite {
class KTNode;
class KTScene;
} // namespace kite

// What the in-run screens ask of the menu screens, which they may not include: the menus install
// theirs. Until then every answer is null and the caller leaves that screen out.
class MenuScreens : public Installable<MenuScreens> {
public:
    virtual ~MenuScreens() = default;

    // A new scene holding the ready screen (autoreleased).
    virtual kite::KTScene* createReadyScene() { return nullptr; }
    // The popup dialog of a kind (0 relive offer, 1 flash sale, ...), autoreleased.
    virtual kite::KTNode* createTipLayer(int kind, bool swallow, int number,
                                         const std::string& text) {
        (void)kind;
        (void)swallow;
        (void)number;
        (void)text;
        return nullptr;
    }
    // The shop screen (autoreleased).
    virtual kite::KTNode* createShopLayer() { return nullptr; }
};
