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

    virtual const KTSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const KTSize& size) { m_tMapSize = size; }
    virtual const KTSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const KTSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    virtual KTArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(KTArray* groups);
    virtual KTDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(KTDictionary* properties);

protected:
    bool buildWithMapInfo(KTTMXMapInfo* mapInfo);
    KTTMXLayer* parseLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo);
    KTTMXTilesetInfo* tilesetForLayer(KTTMXLayerInfo* layerInfo, KTTMXMapInfo* mapInfo);

    KTSize m_tMapSize;
    KTSize m_tTileSize;
    int m_nMapOrientation = 0;
    KTArray* m_pObjectGroups = nullptr;
    KTDictionary* m_pProperties = nullptr;
    KTDictionary* m_pTileProperties = nullptr;
};

} // namespace kite
