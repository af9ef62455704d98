#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/sprites/KTSpriteBatchNode.h"

namespace kite {

class KTDictionary;
class KTSprite;
class KTString;
class KTTMXLayerInfo;
class KTTMXMapInfo;
class KTTMXTilesetInfo;

// One layer of a tile map: a batch node drawing every non-empty cell as one quad of its
// atlas, cut from the layer's tile-set image. Cells are (column from the left, row from the
// top). The quads stay in the atlas's own buffer, uploaded when cells change, and the layer
// draws from it with its own matrix instead of sending every tile through the frame's batch.
class KTTMXLayer : public KTSpriteBatchNode {
public:
    KTTMXLayer() = default;
    ~KTTMXLayer() override;

    static KTTMXLayer* create(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                              KTTMXMapInfo* mapInfo);
    bool initWithTilesetInfo(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                             KTTMXMapInfo* mapInfo);
    void setupTiles();

    // The global id at a cell (flags cleared), 0 for an empty or outside cell; the flags go to
    // *flags when asked.
    uint32_t tileGIDAt(const KTPoint& cell, uint32_t* flags = nullptr);
    // Puts a tile (with its flip flags) into a cell; 0 removes it.
    void setTileGID(uint32_t gid, const KTPoint& cell);
    void removeTileAt(const KTPoint& cell);
    // Position of a cell's bottom-left corner in the layer, in points.
    KTPoint positionAt(const KTPoint& cell);
    KTString* propertyNamed(const char* propertyName);

    virtual const KTSize& getLayerSize() { return m_layerSize; }
    virtual void setLayerSize(const KTSize& size) { m_layerSize = size; }
    virtual const KTSize& getMapTileSize() { return m_mapTileSize; }
    virtual void setMapTileSize(const KTSize& size) { m_mapTileSize = size; }
    virtual uint32_t* getTiles() { return m_tiles; }
    virtual void setTiles(uint32_t* tiles) { m_tiles = tiles; }
    virtual KTTMXTilesetInfo* getTileSet() { return m_tileSet; }
    virtual void setTileSet(KTTMXTilesetInfo* tileset);
    virtual unsigned int getLayerOrientation() { return m_layerOrientation; }
    virtual void setLayerOrientation(unsigned int orientation) { m_layerOrientation = orientation; }
    virtual KTDictionary* getProperties() { return m_properties; }
    virtual void setProperties(KTDictionary* properties);

    using KTSpriteBatchNode::addChild;
    // Children cannot be added to a layer.
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeChild(KTNode* child, bool cleanup) override;
    void draw() override;

    const std::string& getLayerName() const { return m_layerName; }
    uint32_t getMinGID() const { return m_minGID; }
    uint32_t getMaxGID() const { return m_maxGID; }
    int getVertexZValue() const { return m_vertexZvalue; }
    bool isUseAutomaticVertexZ() const { return m_useAutomaticVertexZ; }
    unsigned int getTileCount() const {
        return static_cast<unsigned int>(m_atlasIndexArray.size());
    }

protected:
    void parseInternalProperties();
    KTSprite* appendTileForGID(uint32_t gid, const KTPoint& cell);
    KTSprite* reusedTileWithRect(const KTRect& rect);
    void setupTileSprite(KTSprite* sprite, const KTPoint& cell, uint32_t gid);
    KTPoint positionForOrthoAt(const KTPoint& cell);
    KTPoint positionForIsoAt(const KTPoint& cell);
    KTPoint positionForHexAt(const KTPoint& cell);
    int vertexZForPos(const KTPoint& cell);
    KTPoint calculateLayerOffset(const KTPoint& offset);
    // The tile's pixel rectangle in points, or false when the tile set has no such tile.
    bool tileRect(uint32_t gid, KTRect* rect);
    // Atlas position of a cell's quad: where it is, or where it would go.
    unsigned int atlasIndexForCell(int cellNumber, bool* found);
    bool cellNumber(const KTPoint& cell, int* number);

    KTSize m_layerSize;
    KTSize m_mapTileSize;
    uint32_t* m_tiles = nullptr;
    KTTMXTilesetInfo* m_tileSet = nullptr;
    unsigned int m_layerOrientation = 0;
    KTDictionary* m_properties = nullptr;
    std::string m_layerName;
    unsigned char m_opacity = 255;
    uint32_t m_minGID = 0;
    uint32_t m_maxGID = 0;
    int m_vertexZvalue = 0;
    bool m_useAutomaticVertexZ = false;
    KTSprite* m_reusedTile = nullptr;
    // Entry i is the cell number of atlas quad i, kept sorted.
    std::vector<int> m_atlasIndexArray;
    float m_contentScaleFactor = 1;
    unsigned int m_skippedTiles = 0;
};

} // namespace kite
