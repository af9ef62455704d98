#include "kite/tilemaps/KTTMXTilesetInfo.h"

#include <cmath>

#include "kite/tilemaps/KTTMXLayerInfo.h"

namespace kite {

unsigned int KTTMXTilesetInfo::columns() const {
    float across =
        (m_tImageSize.width - 2.0f * m_uMargin + m_uSpacing) / (m_tTileSize.width + m_uSpacing);
    return across >= 1 && std::isfinite(across) ? static_cast<unsigned int>(across) : 0;
}

bool KTTMXTilesetInfo::containsGID(uint32_t gid) const {
    uint32_t id = gid & kKTFlippedMask;
    if (id < m_uFirstGid)
        return false;
    unsigned int across = columns();
    if (across == 0)
        return false;
    float downF =
        (m_tImageSize.height - 2.0f * m_uMargin + m_uSpacing) / (m_tTileSize.height + m_uSpacing);
    unsigned int down = downF >= 1 && std::isfinite(downF) ? static_cast<unsigned int>(downF) : 0;
    return static_cast<uint64_t>(id - m_uFirstGid) < static_cast<uint64_t>(across) * down;
}

KTRect KTTMXTilesetInfo::rectForGID(uint32_t gid) {
    KTRect rect;
    rect.size = m_tTileSize;
    uint32_t id = (gid & kKTFlippedMask) - m_uFirstGid;
    unsigned int across = columns();
    if (across == 0)
        return rect;
    rect.origin.x = static_cast<float>(id % across) * (m_tTileSize.width + m_uSpacing) + m_uMargin;
    rect.origin.y = static_cast<float>(id / across) * (m_tTileSize.height + m_uSpacing) + m_uMargin;
    return rect;
}

} // namespace kite
