#include "kite/tilemaps/KTTMXLayer.h"

#include <algorithm>
#include <cmath>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTString.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXMapInfo.h"
#include "kite/tilemaps/KTTMXTilesetInfo.h"

namespace kite {

KTTMXLayer::~KTTMXLayer() {
    if (m_pTileSet)
        m_pTileSet->release();
    if (m_pReusedTile)
        m_pReusedTile->release();
    if (m_pProperties)
        m_pProperties->release();
    delete[] m_pTiles;
}

KTTMXLayer* KTTMXLayer::create(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                               KTTMXMapInfo* mapInfo) {
    auto* layer = new KTTMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool KTTMXLayer::initWithTilesetInfo(KTTMXTilesetInfo* tilesetInfo, KTTMXLayerInfo* layerInfo,
                                     KTTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo)
        return false;
    const KTSize size = layerInfo->m_tLayerSize;
    float capacity = std::floor(size.width * size.height * 0.35f + 1);
    capacity = std::min(capacity, static_cast<float>(KTTextureAtlas::kMaxCapacity));

    KTTexture2D* texture = nullptr;
    if (tilesetInfo) {
        texture =
            KTTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sSourceImage.c_str());
    }
    if (!texture) {
        KTLog("tile map layer %s: tile image %s could not be loaded", layerInfo->m_sName.c_str(),
              tilesetInfo ? tilesetInfo->m_sSourceImage.c_str() : "(no tile set)");
        return false;
    }
    if (!KTSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(capacity)))
        return false;

    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = size;
    m_pTiles = layerInfo->m_pTiles;
    m_uMinGID = layerInfo->m_uMinGID;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    setProperties(KTDictionary::createWithDictionary(layerInfo->getProperties()));
    m_fContentScaleFactor = g_frameState.contentScaleFactor;
    setTileSet(tilesetInfo);
    m_tMapTileSize = mapInfo->getTileSize();
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());

    KTPoint offset = calculateLayerOffset(layerInfo->m_tOffset);
    setPosition(KTPoint(offset.x / m_fContentScaleFactor, offset.y / m_fContentScaleFactor));
    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(static_cast<size_t>(capacity));
    setContentSize(KTSize(m_tLayerSize.width * m_tMapTileSize.width / m_fContentScaleFactor,
                          m_tLayerSize.height * m_tMapTileSize.height / m_fContentScaleFactor));
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

void KTTMXLayer::setTileSet(KTTMXTilesetInfo* tileset) {
    KT_SAFE_ASSIGN_RETAIN(m_pTileSet, tileset);
}

void KTTMXLayer::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_pProperties, properties);
}

KTPoint KTTMXLayer::calculateLayerOffset(const KTPoint& pos) {
    switch (m_uLayerOrientation) {
        case kKTTMXOrientationOrtho:
            return KTPoint(pos.x * m_tMapTileSize.width, -pos.y * m_tMapTileSize.height);
        case kKTTMXOrientationIso:
            return KTPoint(m_tMapTileSize.width / 2 * (pos.x - pos.y),
                           m_tMapTileSize.height / 2 * (-pos.x - pos.y));
        default:
            return KTPointZero;
    }
}

void KTTMXLayer::setupTiles() {
    KTTexture2D* texture = m_textureAtlas->getTexture();
    m_pTileSet->m_tImageSize = texture->getContentSizeInPixels();
    texture->setAliasTexParameters();
    parseInternalProperties();
    if (m_pTileSet->columns() == 0) {
        KTLog("tile map layer %s: tile set %s is narrower than one tile; no tiles drawn",
              m_sLayerName.c_str(), m_pTileSet->m_sName.c_str());
        return;
    }
    const int width = static_cast<int>(m_tLayerSize.width);
    const int height = static_cast<int>(m_tLayerSize.height);
    m_uSkippedTiles = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t gid = m_pTiles[x + width * y];
            if (gid == 0)
                continue;
            if (!m_pTileSet->containsGID(gid)) {
                m_uSkippedTiles++;
                continue;
            }
            if (!appendTileForGID(gid, KTPoint(static_cast<float>(x), static_cast<float>(y))))
                m_uSkippedTiles++;
            m_uMinGID = std::min(gid, m_uMinGID);
            m_uMaxGID = std::max(gid, m_uMaxGID);
        }
    }
    if (m_uSkippedTiles > 0) {
        KTLog("tile map layer %s: %u tiles skipped (outside the tile set %s, or past the %u "
              "tiles a layer holds)",
              m_sLayerName.c_str(), m_uSkippedTiles, m_pTileSet->m_sName.c_str(),
              KTTextureAtlas::kMaxCapacity);
    }
}

void KTTMXLayer::parseInternalProperties() {
    KTString* vertexz = propertyNamed("kt_vertexz");
    if (!vertexz)
        return;
    if (vertexz->m_sString == "automatic") {
        m_bUseAutomaticVertexZ = true;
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
        m_nVertexZvalue = vertexz->intValue();
    }
}

KTString* KTTMXLayer::propertyNamed(const char* propertyName) {
    if (!m_pProperties || !propertyName)
        return nullptr;
    return dynamic_cast<KTString*>(m_pProperties->objectForKey(propertyName));
}

bool KTTMXLayer::tileRect(uint32_t gid, KTRect* rect) {
    if (!m_pTileSet || !m_pTileSet->containsGID(gid))
        return false;
    KTRect r = m_pTileSet->rectForGID(gid);
    *rect = KTRect(r.origin.x / m_fContentScaleFactor, r.origin.y / m_fContentScaleFactor,
                   r.size.width / m_fContentScaleFactor, r.size.height / m_fContentScaleFactor);
    return true;
}

KTSprite* KTTMXLayer::appendTileForGID(uint32_t gid, const KTPoint& cell) {
    KTRect rect;
    if (!tileRect(gid, &rect))
        return nullptr;
    int z = static_cast<int>(cell.x + cell.y * m_tLayerSize.width);
    KTSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, gid);
    unsigned int index = static_cast<unsigned int>(m_atlasIndexArray.size());
    unsigned int before = m_textureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, index);
    // The atlas is full at the most 16-bit indices reach: the tile is left out.
    if (m_textureAtlas->getTotalQuads() == before)
        return nullptr;
    m_atlasIndexArray.push_back(z);
    return tile;
}

KTSprite* KTTMXLayer::reusedTileWithRect(const KTRect& rect) {
    if (!m_pReusedTile) {
        m_pReusedTile = new KTSprite();
        m_pReusedTile->initWithTexture(m_textureAtlas->getTexture(), rect, false);
    } else {
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile;
}

void KTTMXLayer::setupTileSprite(KTSprite* sprite, const KTPoint& cell, uint32_t gid) {
    sprite->setPosition(positionAt(cell));
    sprite->setVertexZ(static_cast<float>(vertexZForPos(cell)));
    sprite->setAnchorPoint(KTPointZero);
    sprite->setOpacity(m_cOpacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(KTPointZero);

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

KTPoint KTTMXLayer::positionAt(const KTPoint& cell) {
    KTPoint p;
    switch (m_uLayerOrientation) {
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
    return KTPoint(p.x / m_fContentScaleFactor, p.y / m_fContentScaleFactor);
}

KTPoint KTTMXLayer::positionForOrthoAt(const KTPoint& cell) {
    return KTPoint(cell.x * m_tMapTileSize.width,
                   (m_tLayerSize.height - cell.y - 1) * m_tMapTileSize.height);
}

KTPoint KTTMXLayer::positionForIsoAt(const KTPoint& cell) {
    return KTPoint(m_tMapTileSize.width / 2 * (m_tLayerSize.width + cell.x - cell.y - 1),
                   m_tMapTileSize.height / 2 * ((m_tLayerSize.height * 2 - cell.x - cell.y) - 2));
}

KTPoint KTTMXLayer::positionForHexAt(const KTPoint& cell) {
    float diffY = 0;
    if (static_cast<int>(cell.x) % 2 == 1)
        diffY = -m_tMapTileSize.height / 2;
    return KTPoint(cell.x * m_tMapTileSize.width * 3 / 4,
                   (m_tLayerSize.height - cell.y - 1) * m_tMapTileSize.height + diffY);
}

int KTTMXLayer::vertexZForPos(const KTPoint& cell) {
    if (!m_bUseAutomaticVertexZ)
        return m_nVertexZvalue;
    switch (m_uLayerOrientation) {
        case kKTTMXOrientationOrtho:
            return static_cast<int>(-(m_tLayerSize.height - cell.y));
        case kKTTMXOrientationIso: {
            unsigned int maxVal =
                static_cast<unsigned int>(m_tLayerSize.width + m_tLayerSize.height);
            return static_cast<int>(-(static_cast<float>(maxVal) - (cell.x + cell.y)));
        }
        default:
            return 0;
    }
}

bool KTTMXLayer::cellNumber(const KTPoint& cell, int* number) {
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < m_tLayerSize.width &&
          cell.y < m_tLayerSize.height) ||
        !m_pTiles)
        return false;
    *number =
        static_cast<int>(cell.x) + static_cast<int>(cell.y) * static_cast<int>(m_tLayerSize.width);
    return true;
}

unsigned int KTTMXLayer::atlasIndexForCell(int z, bool* found) {
    auto it = std::lower_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), z);
    *found = it != m_atlasIndexArray.end() && *it == z;
    return static_cast<unsigned int>(it - m_atlasIndexArray.begin());
}

uint32_t KTTMXLayer::tileGIDAt(const KTPoint& cell, uint32_t* flags) {
    int z = 0;
    if (!cellNumber(cell, &z)) {
        if (flags)
            *flags = 0;
        return 0;
    }
    uint32_t gid = m_pTiles[z];
    if (flags)
        *flags = gid & kKTFlipedAll;
    return gid & kKTFlippedMask;
}

void KTTMXLayer::setTileGID(uint32_t gid, const KTPoint& cell) {
    int z = 0;
    if (!cellNumber(cell, &z))
        return;
    if ((gid & kKTFlippedMask) == 0) {
        removeTileAt(cell);
        return;
    }
    KTRect rect;
    if (!tileRect(gid, &rect)) {
        KTLog("tile map layer %s: gid %u is outside its tile set", m_sLayerName.c_str(),
              gid & kKTFlippedMask);
        return;
    }
    bool found = false;
    unsigned int index = atlasIndexForCell(z, &found);
    KTSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, gid);
    if (found) {
        tile->setAtlasIndex(index);
        tile->setDirty(true);
        tile->updateTransform();
    } else {
        unsigned int before = m_textureAtlas->getTotalQuads();
        insertQuadFromSprite(tile, index);
        if (m_textureAtlas->getTotalQuads() == before)
            return;
        m_atlasIndexArray.insert(m_atlasIndexArray.begin() + index, z);
    }
    m_pTiles[z] = gid;
}

void KTTMXLayer::removeTileAt(const KTPoint& cell) {
    int z = 0;
    if (!cellNumber(cell, &z) || m_pTiles[z] == 0)
        return;
    m_pTiles[z] = 0;
    bool found = false;
    unsigned int index = atlasIndexForCell(z, &found);
    if (!found)
        return;
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
    m_textureAtlas->removeQuadAtIndex(index);
}

void KTTMXLayer::addChild(KTNode*, int, int) {}

void KTTMXLayer::removeChild(KTNode* child, bool cleanup) {
    if (!child || !m_children || !m_children->containsObject(child))
        return;
    if (auto* sprite = dynamic_cast<KTSprite*>(child)) {
        unsigned int index = sprite->getAtlasIndex();
        if (index < m_atlasIndexArray.size()) {
            m_pTiles[m_atlasIndexArray[index]] = 0;
            m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
        }
    }
    KTSpriteBatchNode::removeChild(child, cleanup);
}

} // namespace kite
