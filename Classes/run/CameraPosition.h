#pragma once

#include "kite/base/KTGeometry.h"

// The run's camera: where the hero should sit on screen and how fast the view eases there, with
// the view queries every character and item asks. Things more than kRemoveMargin outside the view
// are taken off the map.
struct CameraPosition {
    static constexpr float kRemoveMargin = 300.0f;

    kite::KTPoint heroPos;
    kite::KTPoint offset;
    float stepX = 0;
    float stepY = 0;
    bool followX = true;
    bool followY = true;
    float currentX = 0;
    kite::KTPoint viewOrigin;

    // The hero's position less the x offset in use and the target height.
    kite::KTPoint getViewOrigin() {
        viewOrigin = kite::KTPoint(heroPos.x - currentX, heroPos.y - offset.y);
        return viewOrigin;
    }
    float getViewLeft() { return getViewOrigin().x; }
    float getViewRight();
    float getRemoveLeft() { return getViewLeft() - kRemoveMargin; }
    float getRemoveRight() { return getViewRight() + kRemoveMargin; }
};
