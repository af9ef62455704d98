#pragma once

#include <utility>
#include <vector>

#include "kite/nodes/KTLayerColor.h"

// The base of the game's modal layers. On stage it dims what lies behind (or stays clear),
// claims and swallows every touch, and 0.1 s after entering lifts the menus and scroll views
// inside it one step above itself. Each dialog takes the next priority of a counter starting at
// -178, so a dialog opened on a dialog sits above it.
class DialogLayer : public kite::KTLayerColor {
public:
    explicit DialogLayer(bool dimmed);
    ~DialogLayer() override;

    // The priority the next dialog to enter takes: -178 less the number of dialogs alive.
    static int dialogTouchPriority();

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;

    // Lifts the menus, scroll views (and their contents) under node to priority - 1. Dialogs
    // nested inside are left to lift their own.
    void raiseChildPriorities(kite::KTNode* node, int priority);

protected:
    bool isDimmed;

private:
    void raiseAfterEntering(float dt);
    // Puts back every priority this dialog changed, once.
    void restorePriorities();

    // The nodes raised (retained) with the priority each had before.
    std::vector<std::pair<kite::KTNode*, int>> m_raised;
};
