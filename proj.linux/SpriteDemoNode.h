#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {
class KTLabelAtlas;
class KTMenu;
class KTSpriteBatchNode;
} // namespace kite

// Part of the engine demo: a batch of animated walkers pacing to and fro with eased moves, and a
// menu button; each click makes them all jump and counts up.
class SpriteDemoNode : public kite::KTNode {
public:
    static SpriteDemoNode* create();
    bool init() override;

    static constexpr int kWalkerCount = 8;
    kite::KTSpriteBatchNode* getBatch() const { return m_batch; }
    kite::KTMenu* getMenu() const { return m_menu; }
    int getClicks() const { return m_clicks; }
    // Centre of the button in window coordinates.
    kite::KTPoint getButtonCentre() const;

private:
    void onButton(kite::KTObject* sender);

    kite::KTSpriteBatchNode* m_batch = nullptr;
    kite::KTMenu* m_menu = nullptr;
    kite::KTNode* m_button = nullptr;
    kite::KTLabelAtlas* m_counter = nullptr;
    int m_clicks = 0;
};
