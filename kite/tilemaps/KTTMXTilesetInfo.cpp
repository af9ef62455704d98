/*
 * Locates tiles in an image cut into a grid. The column count, and the matching row count, come
 * from the image size, tile size, margin and spacing, and both rectForGID and containsGID build on
 * columns.
 */
#include "kite/tilemaps/KTTMXTilesetInfo.h"

#include <cmath>

#include "kite/tilemaps/KTTMXLayerInfo.h"

namespace kite {

unsigned int KTTMXTilesetInfo::columns() const {
    // Example: a 100-wide image with margin 2, spacing 2 and 30-wide tiles gives (100 - 4 + 2) /
    // 32 = 3.06, so 3 columns. A zero tile width with zero spacing gives an infinite or NaN
    // quotient, which yields 0.
    float across =
        (m_imageSize.width - 2.0f * m_margin + m_spacing) / (m_tileSize.width + m_spacing);
    return across >= 1 && std::isfinite(across) ? static_cast<unsigned int>(across) : 0;
}

bool KTTMXTilesetInfo::containsGID(uint32_t gid) const {
    uint32_t id = gid & kKTFlippedMask;
    if (id < m_firstGid)
        return false;
    unsigned int across = columns();
    if (across == 0)
        return false;
    float downF =
        (m_imageSize.height - 2.0f * m_margin + m_spacing) / (m_tileSize.height + m_spacing);
    unsigned int down = downF >= 1 && std::isfinite(downF) ? static_cast<unsigned int>(downF) : 0;
    // Widened to 64 bits so the product cannot overflow. Example: 3 columns, 2 rows and firstGid 1
    // cover ids 1 to 6; id 7 gives 6, which is not below 6.
    return static_cast<uint64_t>(id - m_firstGid) < static_cast<uint64_t>(across) * down;
}

KTRect KTTMXTilesetInfo::rectForGID(uint32_t gid) {
    KTRect rect;
    rect.size = m_tileSize;
    uint32_t id = (gid & kKTFlippedMask) - m_firstGid;
    unsigned int across = columns();
    if (across == 0)
        return rect;
    // Example: with 3 columns, 30-pixel tiles, spacing 2 and margin 2, local id 4 falls in column
    // 1, row 1, at (34, 34).
    rect.origin.x = static_cast<float>(id % across) * (m_tileSize.width + m_spacing) + m_margin;
    rect.origin.y = static_cast<float>(id / across) * (m_tileSize.height + m_spacing) + m_margin;
    return rect;
}

} // namespace kite
