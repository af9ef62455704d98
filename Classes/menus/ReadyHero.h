#pragma once

#include "Classes/data/DataTypes.h"
#include "Classes/toolkit/Installable.h"

// The hero standing on the ready screen, as the shop and the upgrade screen dress it. The ready
// screen installs its own while it shows a hero; with none installed there is no hero to dress.
class ReadyHero : public Installable<ReadyHero> {
public:
    virtual ~ReadyHero() = default;

    // Puts the default dress on the hero (arms, hands, trousers and legs too), then the clothes of
    // the type unless it is the default 0, and replays the hero's "ready03" movement. False when
    // no hero is on screen.
    virtual bool dress(ClothType type) {
        (void)type;
        return false;
    }
};
