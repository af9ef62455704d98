#pragma once

#include <cstdint>
#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;

// Tile global ids carry three flip flags in their top bits.
inline constexpr uint32_t kKTTMXTileHorizontalFlag = 0x80000000;
inline constexpr uint32_t kKTTMXTileVerticalFlag = 0x40000000;
inline constexpr uint32_t kKTTMXTileDiagonalFlag = 0x20000000;
inline constexpr uint32_t kKTFlipedAll =
    kKTTMXTileHorizontalFlag | kKTTMXTileVerticalFlag | kKTTMXTileDiagonalFlag;
inline constexpr uint32_t kKTFlippedMask = ~kKTFlipedAll;

// One layer of a parsed tile map: its cells' global ids, row by row from the top.
class KTTMXLayerInfo : public KTObject {
public:
    KTTMXLayerInfo();
    ~KTTMXLayerInfo() override;

    virtual KTDictionary* getProperties() { return m_properties; }
    virtual void setProperties(KTDictionary* properties);

    std::string m_name;
    KTSize m_layerSize;
    // width x height ids (new[]), or null before the layer's data is read.
    uint32_t* m_tiles = nullptr;
    bool m_visible = true;
    unsigned char m_opacity = 255;
    bool m_ownTiles = true;
    uint32_t m_minGID = 100000;
    uint32_t m_maxGID = 0;
    KTPoint m_offset;

    KTTMXLayerInfo(const KTTMXLayerInfo&) = delete;
    KTTMXLayerInfo& operator=(const KTTMXLayerInfo&) = delete;

private:
    KTDictionary* m_properties;
};

} // namespace kite
