#pragma once

#include <cstdint>

#include "kite/nodes/KTNode.h"

namespace kite {

class KTArray;
class KTDictionary;
class KTString;
class KTTMXLayer;
class KTTMXLayerInfo;
class KTTMXMapInfo;
class KTTMXObjectGroup;
class KTTMXTilesetInfo;

// The node of a tile map read from a TMX file: one KTTMXLayer child per visible layer, plus
// the map's object groups, properties and tile properties.
class KTTMXTiledMap : public KTNode {
public:
    KTTMXTiledMap() = default;
    ~KTTMXTiledMap() override;

    // Null (with a log line) when the file cannot be read or a layer cannot be built.
    static KTTMXTiledMap* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);

    KTTMXLayer* layerNamed(const char* layerName);
    KTTMXObjectGroup* objectGroupNamed(const char* groupName);
    KTString* propertyNamed(const char* propertyName);
    // The properties of a tile (flags cleared), or null.
    KTDictionary* propertiesForGID(uint32_t gid);

    virtual const KTSize& getMapSize() { return m_mapSize; }
    virtual void setMapSize(const KTSize& size) { m_mapSize = size; }
    virtual const KTSize& getTileSize() { return m_tileSize; }
    virtual void setTileSize(const KTSize& size) { m_tileSize = size; }
    virtual int getMapOrientation() { return m_mapOrientation; }
    virtual void setMapOrientation(int orientation) { m_mapOrientation = orientation; }
    virtual KTArray* getObjectGroups() { return m_objectGroups; }
    virtual void setObjectGroups(KTArray* groups);
    virtual KTDictionary* getProperties() { return m_properties; }
    virtual void setProperties(KTDictionary* properties);

protected:
    bool buildWithMapInfo(KTTMXMapInfo* mapInfo);
    KTTMXLayer* parseLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo);
    KTTMXTilesetInfo* tilesetForLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo);

    KTSize m_mapSize;
    KTSize m_tileSize;
    int m_mapOrientation = 0;
    KTArray* m_objectGroups = nullptr;
    KTDictionary* m_properties = nullptr;
    KTDictionary* m_tileProperties = nullptr;
};

} // namespace kite
