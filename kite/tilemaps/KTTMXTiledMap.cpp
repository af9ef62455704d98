/*
 * Builds a tile map node from the info parsed out of a TMX file. initWithTMXFile reads the file.
 * buildWithMapInfo copies the map size, tile size, orientation, object groups and properties, then
 * turns each visible, non-empty layer into a KTTMXLayer child through parseLayer and
 * tilesetForLayer. The node's content size grows to cover the largest layer. Later lookups search
 * the children, the object groups and the two property dictionaries by name or tile id.
 */
#include "kite/tilemaps/KTTMXTiledMap.h"

#include <algorithm>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"
#include "kite/tilemaps/KTTMXLayer.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXMapInfo.h"
#include "kite/tilemaps/KTTMXObjectGroup.h"
#include "kite/tilemaps/KTTMXTilesetInfo.h"

namespace kite {

KTTMXTiledMap::~KTTMXTiledMap() {
    if (m_properties)
        m_properties->release();
    if (m_objectGroups)
        m_objectGroups->release();
    if (m_tileProperties)
        m_tileProperties->release();
}

KTTMXTiledMap* KTTMXTiledMap::create(const char* tmxFile) {
    return ktCreateWith<KTTMXTiledMap>(
        [&](KTTMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

bool KTTMXTiledMap::initWithTMXFile(const char* tmxFile) {
    if (!KTNode::init())
        return false;
    // Starting from zero lets buildWithMapInfo take the maximum of the layer sizes.
    setContentSize(KTSizeZero);
    KTTMXMapInfo* mapInfo = KTTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo)
        return false;
    if (!buildWithMapInfo(mapInfo)) {
        KTLog("tile map %s could not be built", tmxFile);
        return false;
    }
    return true;
}

void KTTMXTiledMap::setObjectGroups(KTArray* groups) {
    KT_SAFE_ASSIGN_RETAIN(m_objectGroups, groups);
}

void KTTMXTiledMap::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_properties, properties);
}

bool KTTMXTiledMap::buildWithMapInfo(KTTMXMapInfo* mapInfo) {
    m_mapSize = mapInfo->getMapSize();
    m_tileSize = mapInfo->getTileSize();
    m_mapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    // Kept for propertiesForGID; it is retained like the other stored containers and released in
    // the destructor.
    KT_SAFE_ASSIGN_RETAIN(m_tileProperties, mapInfo->getTileProperties());

    // Counts only layers that got a node, so the numbers passed to addChild run 0, 1, 2 with no
    // gaps for skipped layers.
    int index = 0;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(mapInfo->getLayers(), obj) {
        auto* layerInfo = static_cast<KTTMXLayerInfo*>(obj);
        if (!layerInfo || !layerInfo->m_visible)
            continue;
        // A layer whose every cell is empty has nothing to draw and gets no node.
        bool empty = true;
        // Reads width times height entries of m_tiles, which must hold that many; a layer with a
        // zero width or height counts as empty.
        size_t cells = static_cast<size_t>(layerInfo->m_layerSize.width) *
                       static_cast<size_t>(layerInfo->m_layerSize.height);
        for (size_t i = 0; i < cells && empty; i++)
            empty = layerInfo->m_tiles[i] == 0;
        if (empty)
            continue;
        KTTMXLayer* layer = parseLayer(layerInfo, mapInfo);
        // One failing layer fails the whole map.
        if (!layer)
            return false;
        addChild(layer, index, index);
        index++;
        const KTSize& childSize = layer->getContentSize();
        KTSize current = getContentSize();
        // Example: layers of 320x480 and 640x240 leave the map at 640x480.
        current.width = std::max(current.width, childSize.width);
        current.height = std::max(current.height, childSize.height);
        setContentSize(current);
    }
    return true;
}

KTTMXLayer* KTTMXTiledMap::parseLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo) {
    KTTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    if (!tileset) {
        KTLog("tile map layer %s: its tiles belong to no tile set", layerInfo->m_name.c_str());
        return nullptr;
    }
    KTTMXLayer* layer = KTTMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer)
        return nullptr;
    // The layer owns the tiles from now on.
    layerInfo->m_ownTiles = false;
    layer->setupTiles();
    return layer;
}

KTTMXTilesetInfo* KTTMXTiledMap::tilesetForLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo) {
    KTArray* tilesets = mapInfo->getTilesets();
    if (!tilesets)
        return nullptr;
    const int width = static_cast<int>(layerInfo->m_layerSize.width);
    const int height = static_cast<int>(layerInfo->m_layerSize.height);
    // Tile sets are tried from the last one back, and the first whose firstGid is at or below any
    // non-zero id in the layer (flags cleared) is chosen. Example: with sets starting at 1 and 65,
    // a layer holding ids 5 and 70 gets the second set; with only id 5 the second set fails every
    // cell and the first is chosen.
    for (int i = static_cast<int>(tilesets->count()) - 1; i >= 0; i--) {
        auto* tileset = static_cast<KTTMXTilesetInfo*>(tilesets->objectAtIndex(i));
        if (!tileset)
            break;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                uint32_t gid = layerInfo->m_tiles[x + width * y];
                if (gid != 0 && (gid & kKTFlippedMask) >= tileset->m_firstGid)
                    return tileset;
            }
        }
    }
    return nullptr;
}

KTTMXLayer* KTTMXTiledMap::layerNamed(const char* layerName) {
    if (!layerName)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_children, obj) {
        // dynamic_cast skips children that are not layers.
        auto* layer = dynamic_cast<KTTMXLayer*>(obj);
        if (layer && layer->getLayerName() == layerName)
            return layer;
    }
    return nullptr;
}

KTTMXObjectGroup* KTTMXTiledMap::objectGroupNamed(const char* groupName) {
    if (!groupName)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_objectGroups, obj) {
        // Elements are taken to be object groups, and the first with an equal name is returned.
        auto* group = static_cast<KTTMXObjectGroup*>(obj);
        if (group->getGroupName() == groupName)
            return group;
    }
    return nullptr;
}

KTString* KTTMXTiledMap::propertyNamed(const char* propertyName) {
    if (!m_properties || !propertyName)
        return nullptr;
    // A property whose value is not a string comes back as null.
    return dynamic_cast<KTString*>(m_properties->objectForKey(propertyName));
}

KTDictionary* KTTMXTiledMap::propertiesForGID(uint32_t gid) {
    if (!m_tileProperties)
        return nullptr;
    // Flags are masked off first, so a flipped tile shares the properties of the unflipped one.
    return dynamic_cast<KTDictionary*>(
        m_tileProperties->objectForKey(static_cast<int>(gid & kKTFlippedMask)));
}

} // namespace kite
