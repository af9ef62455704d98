#pragma once

#include <cstdint>
#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

// A tile set: a tile image cut into tiles of one size, with spacing and margin.
class KTTMXTilesetInfo : public KTObject {
public:
    KTTMXTilesetInfo() = default;

    // The pixel rectangle of a tile in the image.
    KTRect rectForGID(uint32_t gid);
    // Tiles per image row; 0 when the image is narrower than one tile.
    unsigned int columns() const;
    // True when the id (flags cleared) names a tile inside this set's image.
    bool containsGID(uint32_t gid) const;

    std::string m_name;
    uint32_t m_firstGid = 0;
    KTSize m_tileSize;
    uint32_t m_spacing = 0;
    uint32_t m_margin = 0;
    std::string m_sourceImage;
    KTSize m_imageSize;
};

} // namespace kite
