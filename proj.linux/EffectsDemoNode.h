#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {
class KTParticleSystemQuad;
class KTTMXTiledMap;
namespace extension {
class KTScrollView;
} // namespace extension
} // namespace kite

// Part of the engine demo: a small tile map along the ground, a fire that never stops and a
// strip of coloured tiles in a scroll view that drags, glides and bounces.
class EffectsDemoNode : public kite::KTNode {
public:
    static EffectsDemoNode* create();
    bool init() override;

    static constexpr int kStripTiles = 10;
    kite::KTParticleSystemQuad* getFire() const { return m_fire; }
    kite::KTTMXTiledMap* getMap() const { return m_map; }
    kite::extension::KTScrollView* getScrollView() const { return m_scroll; }

private:
    kite::KTParticleSystemQuad* m_fire = nullptr;
    kite::KTTMXTiledMap* m_map = nullptr;
    kite::extension::KTScrollView* m_scroll = nullptr;
};
