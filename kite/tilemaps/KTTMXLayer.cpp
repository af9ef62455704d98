/*
 * Draws one tile map layer as a sprite batch: every nonzero gid in the layer's grid becomes one
 * quad in the texture atlas, cut from the tile set image. m_atlasIndexArray holds the cell number
 * of each quad in atlas order and stays sorted, so atlasIndexForCell finds a cell's quad by binary
 * search. setupTiles runs after initWithTilesetInfo, and setTileGID, removeTileAt and removeChild
 * then keep the grid, the index array and the atlas in step. One reused sprite fills each quad,
 * and the kt_vertexz property chooses fixed or per-cell vertex z.
 */
#include "kite/tilemaps/KTTMXLayer.h"

#include <algorithm>
#include <cmath>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTString.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXMapInfo.h"
#include "kite/tilemaps/KTTMXTilesetInfo.h"

namespace kite {

// The layer frees the gid grid whose pointer it took from the layer info.
KTTMXLayer::~KTTMXLayer() {
    if (m_tileSet)
        m_tileSet->release();
    if (m_reusedTile)
        m_reusedTile->release();
    if (m_properties)
        m_properties->release();
    delete[] m_tiles;
}

KTTMXLayer* KTTMXLayer::create(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                               KTTMXMapInfo* mapInfo) {
    return ktCreateWith<KTTMXLayer>([&](KTTMXLayer* layer) {
        return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo);
    });
}

bool KTTMXLayer::initWithTilesetInfo(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                                     KTTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo)
        return false;
    const KTSize size = layerInfo->m_layerSize;
    // Reserves room for about a third of the cells, capped at the atlas maximum; e.g. a 10x10
    // layer gets floor(100*0.35+1) = 36.
    float capacity = std::floor(size.width * size.height * 0.35f + 1);
    capacity = std::min(capacity, static_cast<float>(KTTextureAtlas::kMaxCapacity));

    KTTexture2D* texture = nullptr;
    if (tilesetInfo) {
        texture =
            KTTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sourceImage.c_str());
    }
    // A layer with no tile set, or whose image fails to load, is refused.
    if (!texture) {
        KTLog("tile map layer %s: tile image %s could not be loaded", layerInfo->m_name.c_str(),
              tilesetInfo ? tilesetInfo->m_sourceImage.c_str() : "(no tile set)");
        return false;
    }
    if (!KTSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(capacity)))
        return false;

    m_layerName = layerInfo->m_name;
    m_layerSize = size;
    m_tiles = layerInfo->m_tiles;
    m_minGID = layerInfo->m_minGID;
    m_maxGID = layerInfo->m_maxGID;
    m_opacity = layerInfo->m_opacity;
    setProperties(KTDictionary::createWithDictionary(layerInfo->getProperties()));
    m_contentScaleFactor = g_frameState.contentScaleFactor;
    setTileSet(tilesetInfo);
    m_mapTileSize = mapInfo->getTileSize();
    m_layerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());

    // The offset from the layer info is in tiles; it becomes pixels here and points once divided
    // by the scale factor.
    KTPoint offset = calculateLayerOffset(layerInfo->m_offset);
    setPosition(KTPoint(offset.x / m_contentScaleFactor, offset.y / m_contentScaleFactor));
    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(static_cast<size_t>(capacity));
    // Example: 10x10 tiles of 32 pixels at scale 2 give a 160x160 content size.
    setContentSize(KTSize(m_layerSize.width * m_mapTileSize.width / m_contentScaleFactor,
                          m_layerSize.height * m_mapTileSize.height / m_contentScaleFactor));
    m_useAutomaticVertexZ = false;
    m_vertexZvalue = 0;
    return true;
}

void KTTMXLayer::setTileSet(KTTMXTilesetInfo* tileset) {
    KT_SAFE_ASSIGN_RETAIN(m_tileSet, tileset);
}

void KTTMXLayer::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_properties, properties);
}

// Ortho moves x by whole tiles and y downward as the offset grows; iso maps both axes onto the
// diamond; other orientations get no offset.
KTPoint KTTMXLayer::calculateLayerOffset(const KTPoint& pos) {
    switch (m_layerOrientation) {
        case kKTTMXOrientationOrtho:
            return KTPoint(pos.x * m_mapTileSize.width, -pos.y * m_mapTileSize.height);
        case kKTTMXOrientationIso:
            return KTPoint(m_mapTileSize.width / 2 * (pos.x - pos.y),
                           m_mapTileSize.height / 2 * (-pos.x - pos.y));
        default:
            return KTPointZero;
    }
}

void KTTMXLayer::setupTiles() {
    KTTexture2D* texture = m_textureAtlas->getTexture();
    // The image size is stored before columns() is consulted below.
    m_tileSet->m_imageSize = texture->getContentSizeInPixels();
    texture->setAliasTexParameters();
    parseInternalProperties();
    // With zero columns no tile can be cut, so the layer stays empty.
    if (m_tileSet->columns() == 0) {
        KTLog("tile map layer %s: tile set %s is narrower than one tile; no tiles drawn",
              m_layerName.c_str(), m_tileSet->m_name.c_str());
        return;
    }
    const int width = static_cast<int>(m_layerSize.width);
    const int height = static_cast<int>(m_layerSize.height);
    m_skippedTiles = 0;
    // Cells are visited row by row, so cell numbers arrive in ascending order and appending keeps
    // m_atlasIndexArray sorted.
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t gid = m_tiles[x + width * y];
            if (gid == 0)
                continue;
            // Gids outside the tile set and failed appends are counted and logged once below, not
            // per tile.
            if (!m_tileSet->containsGID(gid)) {
                m_skippedTiles++;
                continue;
            }
            if (!appendTileForGID(gid, KTPoint(static_cast<float>(x), static_cast<float>(y))))
                m_skippedTiles++;
            m_minGID = std::min(gid, m_minGID);
            m_maxGID = std::max(gid, m_maxGID);
        }
    }
    if (m_skippedTiles > 0) {
        KTLog("tile map layer %s: %u tiles skipped (outside the tile set %s, or past the %u "
              "tiles a layer holds)",
              m_layerName.c_str(), m_skippedTiles, m_tileSet->m_name.c_str(),
              KTTextureAtlas::kMaxCapacity);
    }
}

void KTTMXLayer::parseInternalProperties() {
    KTString* vertexz = propertyNamed("kt_vertexz");
    if (!vertexz)
        return;
    // "automatic" derives each tile's z from its cell and switches to the alpha-test shader with
    // kt_alpha_func as threshold, 0 if absent; any other value sets one z for every tile.
    if (vertexz->m_string == "automatic") {
        m_useAutomaticVertexZ = true;
        KTString* alphaFunc = propertyNamed("kt_alpha_func");
        float alpha = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        KTGLProgram* program = KTShaderCache::sharedShaderCache()->programForKey(
            kKTShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        if (program) {
            GLint location = glGetUniformLocation(program->getProgram(), "KT_alpha_value");
            program->use();
            program->setUniformLocationWith1f(location, alpha);
        }
    } else {
        m_vertexZvalue = vertexz->intValue();
    }
}

KTString* KTTMXLayer::propertyNamed(const char* propertyName) {
    if (!m_properties || !propertyName)
        return nullptr;
    // Only string properties are returned; values of other types give null.
    return dynamic_cast<KTString*>(m_properties->objectForKey(propertyName));
}

bool KTTMXLayer::tileRect(uint32_t gid, KTRect* rect) {
    if (!m_tileSet || !m_tileSet->containsGID(gid))
        return false;
    // The tile set rectangle is in pixels; dividing by the scale factor gives points.
    KTRect r = m_tileSet->rectForGID(gid);
    *rect = KTRect(r.origin.x / m_contentScaleFactor, r.origin.y / m_contentScaleFactor,
                   r.size.width / m_contentScaleFactor, r.size.height / m_contentScaleFactor);
    return true;
}

KTSprite* KTTMXLayer::appendTileForGID(uint32_t gid, const KTPoint& cell) {
    KTRect rect;
    if (!tileRect(gid, &rect))
        return nullptr;
    // The row-major cell number, e.g. cell (3, 2) in a 10-wide layer is 23; it is the key kept in
    // m_atlasIndexArray.
    int z = static_cast<int>(cell.x + cell.y * m_layerSize.width);
    KTSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, gid);
    // Appending at the end keeps the array sorted only while cells arrive in ascending order, as
    // in setupTiles.
    unsigned int index = static_cast<unsigned int>(m_atlasIndexArray.size());
    unsigned int before = m_textureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, index);
    // The atlas is full at the most 16-bit indices reach: the tile is left out.
    if (m_textureAtlas->getTotalQuads() == before)
        return nullptr;
    m_atlasIndexArray.push_back(z);
    return tile;
}

// The same sprite fills every quad, so each use overwrites the previous tile's rect and
// setupTileSprite resets the rest.
KTSprite* KTTMXLayer::reusedTileWithRect(const KTRect& rect) {
    if (!m_reusedTile) {
        m_reusedTile = new KTSprite();
        m_reusedTile->initWithTexture(m_textureAtlas->getTexture(), rect, false);
    } else {
        m_reusedTile->setBatchNode(nullptr);
        m_reusedTile->setTextureRect(rect, false, rect.size);
    }
    m_reusedTile->setBatchNode(this);
    return m_reusedTile;
}

// Every transform field is reset because the sprite still holds the last tile's rotation and
// flips.
void KTTMXLayer::setupTileSprite(KTSprite* sprite, const KTPoint& cell, uint32_t gid) {
    sprite->setPosition(positionAt(cell));
    sprite->setVertexZ(static_cast<float>(vertexZForPos(cell)));
    sprite->setAnchorPoint(KTPointZero);
    sprite->setOpacity(m_opacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(KTPointZero);

    // A diagonal flip is drawn as a rotation about the tile's centre, so the anchor moves to the
    // middle and the position shifts by half the size with width and height swapped. Horizontal
    // alone gives 90 degrees, vertical alone 270, both 90 with an x flip, neither 270 with an x
    // flip.
    if (gid & kKTTMXTileDiagonalFlag) {
        sprite->setAnchorPoint(KTPoint(0.5f, 0.5f));
        KTPoint p = positionAt(cell);
        const KTSize& s = sprite->getContentSize();
        sprite->setPosition(KTPoint(p.x + s.height / 2, p.y + s.width / 2));
        uint32_t flag = gid & (kKTTMXTileHorizontalFlag | kKTTMXTileVerticalFlag);
        if (flag == kKTTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flag == kKTTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flag == (kKTTMXTileVerticalFlag | kKTTMXTileHorizontalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kKTTMXTileHorizontalFlag)
            sprite->setFlipX(true);
        if (gid & kKTTMXTileVerticalFlag)
            sprite->setFlipY(true);
    }
}

// Unknown orientations place every tile at the origin.
KTPoint KTTMXLayer::positionAt(const KTPoint& cell) {
    KTPoint p;
    switch (m_layerOrientation) {
        case kKTTMXOrientationOrtho:
            p = positionForOrthoAt(cell);
            break;
        case kKTTMXOrientationIso:
            p = positionForIsoAt(cell);
            break;
        case kKTTMXOrientationHex:
            p = positionForHexAt(cell);
            break;
        default:
            break;
    }
    return KTPoint(p.x / m_contentScaleFactor, p.y / m_contentScaleFactor);
}

// Rows count down from the top: in a 10-row layer with 32-pixel tiles, row 0 sits at y 288 and row
// 9 at 0.
KTPoint KTTMXLayer::positionForOrthoAt(const KTPoint& cell) {
    return KTPoint(cell.x * m_mapTileSize.width,
                   (m_layerSize.height - cell.y - 1) * m_mapTileSize.height);
}

// Example: a 10x10 layer of 64x32 tiles puts cell (0,0) at (32*9, 16*18) = (288, 288).
KTPoint KTTMXLayer::positionForIsoAt(const KTPoint& cell) {
    return KTPoint(m_mapTileSize.width / 2 * (m_layerSize.width + cell.x - cell.y - 1),
                   m_mapTileSize.height / 2 * ((m_layerSize.height * 2 - cell.x - cell.y) - 2));
}

// Columns step by three quarters of a tile width and odd columns drop half a tile; with 32x32
// tiles in 10 rows, cell (3,0) lands at (72, 272).
KTPoint KTTMXLayer::positionForHexAt(const KTPoint& cell) {
    float diffY = 0;
    if (static_cast<int>(cell.x) % 2 == 1)
        diffY = -m_mapTileSize.height / 2;
    return KTPoint(cell.x * m_mapTileSize.width * 3 / 4,
                   (m_layerSize.height - cell.y - 1) * m_mapTileSize.height + diffY);
}

// Ortho gives -(rows - y): row 0 of 10 is -10, the bottom row -1. Iso gives -(width + height - x -
// y): cell (0,0) of a 10x10 layer is -20, and z rises as x + y grows.
int KTTMXLayer::vertexZForPos(const KTPoint& cell) {
    if (!m_useAutomaticVertexZ)
        return m_vertexZvalue;
    switch (m_layerOrientation) {
        case kKTTMXOrientationOrtho:
            return static_cast<int>(-(m_layerSize.height - cell.y));
        case kKTTMXOrientationIso: {
            unsigned int maxVal = static_cast<unsigned int>(m_layerSize.width + m_layerSize.height);
            return static_cast<int>(-(static_cast<float>(maxVal) - (cell.x + cell.y)));
        }
        default:
            return 0;
    }
}

// Out-of-range cells, or a layer without a grid, give false and leave number untouched.
bool KTTMXLayer::cellNumber(const KTPoint& cell, int* number) {
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < m_layerSize.width &&
          cell.y < m_layerSize.height) ||
        !m_tiles)
        return false;
    *number =
        static_cast<int>(cell.x) + static_cast<int>(cell.y) * static_cast<int>(m_layerSize.width);
    return true;
}

// Returns where z is or would be inserted, with found saying whether it is there; e.g. in {3, 7,
// 9}, z 7 gives 1 and found, z 8 gives 2 and not found.
unsigned int KTTMXLayer::atlasIndexForCell(int z, bool* found) {
    auto it = std::lower_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), z);
    *found = it != m_atlasIndexArray.end() && *it == z;
    return static_cast<unsigned int>(it - m_atlasIndexArray.begin());
}

// Out-of-range cells give gid 0 and flags 0; otherwise the flag bits go to flags and are stripped
// from the result.
uint32_t KTTMXLayer::tileGIDAt(const KTPoint& cell, uint32_t* flags) {
    int z = 0;
    if (!cellNumber(cell, &z)) {
        if (flags)
            *flags = 0;
        return 0;
    }
    uint32_t gid = m_tiles[z];
    if (flags)
        *flags = gid & kKTFlipedAll;
    return gid & kKTFlippedMask;
}

void KTTMXLayer::setTileGID(uint32_t gid, const KTPoint& cell) {
    int z = 0;
    if (!cellNumber(cell, &z))
        return;
    // A gid that is 0 apart from flag bits counts as empty and removes the tile.
    if ((gid & kKTFlippedMask) == 0) {
        removeTileAt(cell);
        return;
    }
    KTRect rect;
    if (!tileRect(gid, &rect)) {
        KTLog("tile map layer %s: gid %u is outside its tile set", m_layerName.c_str(),
              gid & kKTFlippedMask);
        return;
    }
    bool found = false;
    unsigned int index = atlasIndexForCell(z, &found);
    KTSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, gid);
    // An existing quad for the cell is overwritten in place at its atlas index; otherwise one is
    // inserted at the sorted position so m_atlasIndexArray and the atlas stay parallel.
    if (found) {
        tile->setAtlasIndex(index);
        tile->setDirty(true);
        tile->updateTransform();
    } else {
        unsigned int before = m_textureAtlas->getTotalQuads();
        insertQuadFromSprite(tile, index);
        // If the atlas refused the quad, the grid is left as it was.
        if (m_textureAtlas->getTotalQuads() == before)
            return;
        m_atlasIndexArray.insert(m_atlasIndexArray.begin() + index, z);
    }
    // The grid keeps the gid with its flag bits, which tileGIDAt splits off.
    m_tiles[z] = gid;
}

void KTTMXLayer::removeTileAt(const KTPoint& cell) {
    int z = 0;
    if (!cellNumber(cell, &z) || m_tiles[z] == 0)
        return;
    // The grid is cleared even for a cell that had no quad, such as one skipped in setupTiles.
    m_tiles[z] = 0;
    bool found = false;
    unsigned int index = atlasIndexForCell(z, &found);
    if (!found)
        return;
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
    m_textureAtlas->removeQuadAtIndex(index);
}

// Tiles are quads, not child nodes, so adding children to a layer does nothing.
void KTTMXLayer::addChild(KTNode*, int, int) {}

// For a sprite child, its atlas index selects the cell number whose grid entry is cleared, and
// that index entry is erased before the batch node removes the child.
void KTTMXLayer::removeChild(KTNode* child, bool cleanup) {
    if (!child || !m_children || !m_children->containsObject(child))
        return;
    if (auto* sprite = dynamic_cast<KTSprite*>(child)) {
        unsigned int index = sprite->getAtlasIndex();
        if (index < m_atlasIndexArray.size()) {
            m_tiles[m_atlasIndexArray[index]] = 0;
            m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
        }
    }
    KTSpriteBatchNode::removeChild(child, cleanup);
}

void KTTMXLayer::draw() {
    // Nothing is drawn when there are no quads or no shader.
    if (m_textureAtlas->getTotalQuads() == 0 || !m_shaderProgram)
        return;
    // What the frame queued before the layer is drawn first, so the order holds.
    ktFlushQuads();
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_textureAtlas->drawQuads();
}

} // namespace kite
