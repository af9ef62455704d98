/*
 * Builds the effects part of the engine demo in init: a tile map and a fire loaded from the files
 * named below, and a horizontal scroll view holding a strip of kStripTiles coloured cells. A
 * missing map or fire is logged and left out, while a scroll view that fails to create fails init.
 * The z order stacks the map under the fire under the strip.
 */
#include "proj.linux/EffectsDemoNode.h"

#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/tilemaps/KTTMXTiledMap.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace {
const char* const kFire = "demo/fire.plist";
const char* const kGround = "demo/ground.tmx";
} // namespace

EffectsDemoNode* EffectsDemoNode::create() {
    auto* node = new EffectsDemoNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool EffectsDemoNode::init() {
    if (!KTNode::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();

    // Ground: half-size tiles along the bottom middle. A missing file only leaves it out.
    m_map = KTTMXTiledMap::create(kGround);
    if (m_map) {
        m_map->setScale(0.5f);
        m_map->setPosition(KTPoint(win.width * 0.3f, 0));
        addChild(m_map, 0);
    } else {
        KTLog("demo: %s not loaded", kGround);
    }

    // A fire burning on the ground's right end.
    m_fire = KTParticleSystemQuad::create(kFire);
    if (m_fire) {
        // 230 pixels right of where the map begins, 50 up from the bottom.
        m_fire->setPosition(KTPoint(win.width * 0.3f + 230, 50));
        addChild(m_fire, 1);
    } else {
        KTLog("demo: %s not loaded", kFire);
    }

    // A strip of tiles wider than its window, in the top-left corner.
    const float tile = 50, gap = 10;
    // The view shows four tile-plus-gap slots, 240 by 70. The content is 10 * 60 + 10 = 610 wide,
    // so dragging reveals the rest.
    m_scroll = KTScrollView::create(KTSize(4 * (tile + gap), tile + 2 * gap));
    if (!m_scroll)
        return false;
    m_scroll->setDirection(kite::extension::kKTScrollViewDirectionHorizontal);
    m_scroll->setContentSize(KTSize(kStripTiles * (tile + gap) + gap, tile + 2 * gap));
    // The strip's top edge sits 20 pixels below the window top.
    m_scroll->setPosition(KTPoint(20, win.height - tile - 2 * gap - 20));
    m_scroll->addChild(KTLayerColor::create(ktColor4B{20, 30, 60, 200},
                                            kStripTiles * (tile + gap) + gap, tile + 2 * gap),
                       -1);
    for (int i = 0; i < kStripTiles; ++i) {
        // The shade runs 80, 97, ... up to 233 for i from 0 to 9, inside uint8_t, and the green
        // falls as it rises.
        uint8_t shade = static_cast<uint8_t>(80 + i * 17);
        KTLayerColor* cell = KTLayerColor::create(
            ktColor4B{shade, static_cast<uint8_t>(255 - shade), 200, 255}, tile, tile);
        cell->setPosition(KTPoint(gap + i * (tile + gap), gap));
        m_scroll->addChild(cell);
    }
    addChild(m_scroll, 2);
    return true;
}
