#pragma once

#include "kite/nodes/KTLayer.h"

// The demo's sound: the ready screen's track while the demo shows, and a click on every touch,
// as the player's music and sound switches allow. Never claims a touch.
class DemoSound : public kite::KTLayer {
public:
    static DemoSound* create();

    bool init() override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
};
