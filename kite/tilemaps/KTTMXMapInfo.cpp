/*
 * Parses a TMX map through SAX callbacks: startElement builds map, tile-set, layer, object-group
 * and per-tile property records as elements open, textHandler collects base64 or CSV layer text,
 * and endElement turns finished layer data into each layer's 32-bit id array. Records are appended
 * to arrays, and nested elements act on the last record of their kind, so properties and data
 * attach to whatever opened most recently. External tile sets are read by a nested parse with this
 * same object as delegate, which carries the outer firstgid across. The first failure sets
 * m_failed; after that every callback returns at once and the parse reports false.
 */
#include "kite/tilemaps/KTTMXMapInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/support/ZipUtils.h"
#include "kite/support/base64.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXObjectGroup.h"
#include "kite/tilemaps/KTTMXTilesetInfo.h"

namespace kite {

namespace {

// A layer larger than this is refused rather than allocated.
constexpr double kMaxLayerCells = 16.0 * 1024 * 1024;
// External tile sets nest at most this deep (a file naming itself would never end).
constexpr int kMaxExternalDepth = 4;

// The value of the first attribute of that name, or the empty text.
const char* attribute(const char** atts, const char* name) {
    // atts is a null-terminated list of name and value pairs; the loop also stops at a name with
    // no value, and a null list finds nothing.
    for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2) {
        if (strcmp(atts[i], name) == 0)
            return atts[i + 1];
    }
    // A missing attribute reads as empty text, so intAttr and floatAttr give 0 for it and name
    // comparisons simply fail.
    return "";
}

int intAttr(const char** atts, const char* name) {
    return atoi(attribute(atts, name));
}
float floatAttr(const char** atts, const char* name) {
    return static_cast<float>(atof(attribute(atts, name)));
}
// Global ids use all 32 bits (the flip flags are the top three).
uint32_t gidOf(const char* text) {
    // strtoul rather than atoi, because an id such as 2147483649 (gid 1 with the horizontal flag)
    // does not fit an int.
    return static_cast<uint32_t>(strtoul(text, nullptr, 10));
}

// Object and polygon dictionaries store every number as decimal text, built here.
KTString* decimal(int value) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%d", value);
    return KTString::create(buffer);
}

// Float to int the way a C cast would, but defined for values out of range.
int toInt(float value) {
    // The negated comparison also catches NaN: 3e9 or NaN give 0, while 12.7 gives 12.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<int>(value);
}

} // namespace

KTTMXMapInfo::KTTMXMapInfo() = default;

// m_xmlTiles is still set only when a parse stopped inside XML layer data; free ignores null.
KTTMXMapInfo::~KTTMXMapInfo() {
    if (m_tilesets)
        m_tilesets->release();
    if (m_layers)
        m_layers->release();
    if (m_properties)
        m_properties->release();
    if (m_tileProperties)
        m_tileProperties->release();
    if (m_objectGroups)
        m_objectGroups->release();
    free(m_xmlTiles);
}

KTTMXMapInfo* KTTMXMapInfo::formatWithTMXFile(const char* tmxFile) {
    // internalInit must run first: it creates the arrays the callbacks append to and stores the
    // resolved path that is then parsed.
    auto* info = ktCreateWith<KTTMXMapInfo>([&](KTTMXMapInfo* info) {
        info->internalInit(tmxFile, nullptr);
        return info->parseXMLFile(info->m_tmxFileName.c_str());
    });
    if (!info)
        KTLog("tile map %s could not be loaded", tmxFile ? tmxFile : "(null)");
    return info;
}

// Resets all parse state; resourcePath, when given, is the folder used for tile-set and image
// paths when the map path has no folder.
void KTTMXMapInfo::internalInit(const char* tmxFileName, const char* resourcePath) {
    KT_SAFE_ASSIGN_RETAIN(m_layers, KTArray::create());
    KT_SAFE_ASSIGN_RETAIN(m_tilesets, KTArray::create());
    if (tmxFileName)
        m_tmxFileName = KTFileUtils::sharedFileUtils()->fullPathForFilename(tmxFileName);
    if (resourcePath)
        m_resources = resourcePath;
    KT_SAFE_ASSIGN_RETAIN(m_objectGroups, KTArray::createWithCapacity(4));
    KT_SAFE_ASSIGN_RETAIN(m_properties, KTDictionary::create());
    KT_SAFE_ASSIGN_RETAIN(m_tileProperties, KTDictionary::create());
    m_currentString.clear();
    m_storingCharacters = false;
    m_layerAttribs = kKTTMXLayerAttribNone;
    m_parentElement = kKTTMXPropertyNone;
    m_currentFirstGID = 0;
}

void KTTMXMapInfo::setLayers(KTArray* layers) {
    KT_SAFE_ASSIGN_RETAIN(m_layers, layers);
}
void KTTMXMapInfo::setTilesets(KTArray* tilesets) {
    KT_SAFE_ASSIGN_RETAIN(m_tilesets, tilesets);
}
void KTTMXMapInfo::setObjectGroups(KTArray* groups) {
    KT_SAFE_ASSIGN_RETAIN(m_objectGroups, groups);
}
void KTTMXMapInfo::setProperties(KTDictionary* properties) {
    KT_SAFE_ASSIGN_RETAIN(m_properties, properties);
}

// Also called recursively for external tile sets, each time with a fresh parser but this same
// delegate, so records from the nested file land in the same arrays. A clean XML parse still
// returns false once any callback has failed.
bool KTTMXMapInfo::parseXMLFile(const char* xmlFilename) {
    KTSAXParser parser;
    if (!parser.init("UTF-8"))
        return false;
    parser.setDelegator(this);
    std::string path = KTFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    return parser.parse(path.c_str()) && !m_failed;
}

// Only the first reason is logged; later calls just keep the flag set.
void KTTMXMapInfo::fail(const char* reason, const char* detail) {
    if (!m_failed)
        KTLog("tile map %s: %s%s", m_tmxFileName.c_str(), reason, detail);
    m_failed = true;
}

// Folder of the resolved map path with its slash: "maps/level.tmx" gives "maps/", and a path with
// no slash gives empty text.
std::string KTTMXMapInfo::folderOfMap() const {
    size_t slash = m_tmxFileName.rfind('/');
    return slash == std::string::npos ? std::string() : m_tmxFileName.substr(0, slash + 1);
}

void KTTMXMapInfo::startElement(void*, const char* name, const char** atts) {
    // After a failure every later element is ignored, so no partly read record grows further.
    if (m_failed)
        return;
    std::string element = name;
    // Nested elements such as data, image, object and property attach to these latest records
    // rather than to an explicit parent.
    auto* lastLayer = static_cast<KTTMXLayerInfo*>(m_layers->lastObject());
    auto* lastTileset = static_cast<KTTMXTilesetInfo*>(m_tilesets->lastObject());
    auto* lastGroup = static_cast<KTTMXObjectGroup*>(m_objectGroups->lastObject());

    if (element == "map") {
        // Any orientation other than these three, including a missing one, fails the map.
        std::string orientation = attribute(atts, "orientation");
        if (orientation == "orthogonal")
            m_orientation = kKTTMXOrientationOrtho;
        else if (orientation == "hexagonal")
            m_orientation = kKTTMXOrientationHex;
        else if (orientation == "isometric")
            m_orientation = kKTTMXOrientationIso;
        else
            return fail("orientation not supported: ", orientation.c_str());
        // A nonzero infinite attribute means chunked data, which is refused here just as chunk
        // elements are below.
        if (intAttr(atts, "infinite") != 0)
            return fail("infinite (chunked) maps are not supported");
        m_mapSize = KTSize(floatAttr(atts, "width"), floatAttr(atts, "height"));
        m_tileSize = KTSize(floatAttr(atts, "tilewidth"), floatAttr(atts, "tileheight"));
        m_parentElement = kKTTMXPropertyMap;
    } else if (element == "tileset") {
        std::string source = attribute(atts, "source");
        if (!source.empty()) {
            std::string folder = folderOfMap();
            // A relative source is resolved against the map's folder, else against the resource
            // path.
            std::string path = !folder.empty() ? folder + source : m_resources + "/" + source;
            // The depth check comes before recursing, so a file naming itself is read four levels
            // deep and the next attempt fails the map.
            if (m_externalDepth >= kMaxExternalDepth)
                return fail("external tile sets nest too deep: ", source.c_str());
            // The firstgid sits on this referencing element, so it is stashed for the tileset
            // element the nested parse opens.
            m_currentFirstGID = gidOf(attribute(atts, "firstgid"));
            ++m_externalDepth;
            bool ok = parseXMLFile(
                KTFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str()).c_str());
            // Depth is restored either way; a failure inside the nested read already set m_failed,
            // so this reason is logged only if none was.
            --m_externalDepth;
            if (!ok)
                fail("external tile set could not be read: ", source.c_str());
            return;
        }
        auto* tileset = new KTTMXTilesetInfo();
        tileset->m_name = attribute(atts, "name");
        // A nonzero stashed firstgid came from an external reference and is used once, so a later
        // inline tileset reads its own attribute again.
        if (m_currentFirstGID == 0) {
            tileset->m_firstGid = gidOf(attribute(atts, "firstgid"));
        } else {
            tileset->m_firstGid = m_currentFirstGID;
            m_currentFirstGID = 0;
        }
        tileset->m_spacing = static_cast<uint32_t>(intAttr(atts, "spacing"));
        tileset->m_margin = static_cast<uint32_t>(intAttr(atts, "margin"));
        tileset->m_tileSize = KTSize(floatAttr(atts, "tilewidth"), floatAttr(atts, "tileheight"));
        m_tilesets->addObject(tileset);
        tileset->release();
    } else if (element == "tile") {
        if (m_inLayerData) {
            // Only XML layer data reaches here; writes stop at the buffer's capacity of width
            // times height.
            if (m_xmlTileCount < m_xmlTileCapacity)
                m_xmlTiles[m_xmlTileCount] = gidOf(attribute(atts, "gid"));
            // Counted even past the layer's size, so too many tiles fail the layer.
            ++m_xmlTileCount;
            return;
        }
        if (!lastTileset)
            return;
        // Tile properties are keyed by global id: firstgid 5 with id 3 gives key 8.
        m_parentGID = lastTileset->m_firstGid + static_cast<uint32_t>(intAttr(atts, "id"));
        KTDictionary* dict = KTDictionary::create();
        // The empty dictionary is registered now so property elements that follow can fill it
        // through m_parentGID.
        m_tileProperties->setObject(dict, static_cast<int>(m_parentGID));
        m_parentElement = kKTTMXPropertyTile;
    } else if (element == "layer") {
        auto* layer = new KTTMXLayerInfo();
        layer->m_name = attribute(atts, "name");
        layer->m_layerSize = KTSize(floatAttr(atts, "width"), floatAttr(atts, "height"));
        // Only the exact text "0" hides a layer; a missing attribute leaves it visible.
        layer->m_visible = strcmp(attribute(atts, "visible"), "0") != 0;
        const char* opacity = attribute(atts, "opacity");
        // Opacity text is a fraction: "0.5" gives 255 * 0.5 = 127.5, truncated to 127; no
        // attribute gives 255.
        layer->m_opacity = *opacity ? static_cast<unsigned char>(toInt(
                                          255 * clampf(static_cast<float>(atof(opacity)), 0, 1)))
                                    : 255;
        layer->m_offset = KTPoint(floatAttr(atts, "x"), floatAttr(atts, "y"));
        // The layer is appended before its size is checked, so on failure the record stays in the
        // array while the parse reports false.
        m_layers->addObject(layer);
        layer->release();
        m_parentElement = kKTTMXPropertyLayer;
        // Sizes are checked as doubles: the negated test also rejects NaN, zero and negatives,
        // fractional sizes such as 2.5 fail, and 4096 x 4096 is the largest square that passes.
        double w = layer->m_layerSize.width, h = layer->m_layerSize.height;
        if (!(w >= 1 && h >= 1 && w * h <= kMaxLayerCells) || w != std::floor(w) ||
            h != std::floor(h))
            return fail("layer size not supported in layer ", layer->m_name.c_str());
    } else if (element == "objectgroup") {
        auto* group = new KTTMXObjectGroup();
        group->setGroupName(attribute(atts, "name"));
        // Group x and y are scaled by the map's tile size, so x = 2 with tiles 32 wide gives an
        // offset of 64.
        group->setPositionOffset(KTPoint(floatAttr(atts, "x") * m_tileSize.width,
                                         floatAttr(atts, "y") * m_tileSize.height));
        m_objectGroups->addObject(group);
        group->release();
        m_parentElement = kKTTMXPropertyObjectGroup;
    } else if (element == "image") {
        if (!lastTileset)
            return;
        std::string source = attribute(atts, "source");
        std::string folder = folderOfMap();
        // With no map folder the image is taken relative to the resource path, or as written when
        // that is empty.
        if (!folder.empty())
            lastTileset->m_sourceImage = folder + source;
        else
            lastTileset->m_sourceImage = m_resources + (m_resources.empty() ? "" : "/") + source;
    } else if (element == "data") {
        // Data always fills the last layer opened; data before any layer fails the map.
        if (!lastLayer)
            return fail("layer data outside a layer");
        std::string encoding = attribute(atts, "encoding");
        std::string compression = attribute(atts, "compression");
        // Text from an earlier data element is dropped so only this layer's characters are
        // collected.
        m_currentString.clear();
        // Each layer says for itself how its data is stored.
        m_layerAttribs = kKTTMXLayerAttribNone;
        if (encoding == "base64") {
            m_layerAttribs |= kKTTMXLayerAttribBase64;
            // Base64 may be plain or gzip or zlib compressed; any other named compression fails
            // the map.
            if (compression == "gzip")
                m_layerAttribs |= kKTTMXLayerAttribGzip;
            else if (compression == "zlib")
                m_layerAttribs |= kKTTMXLayerAttribZlib;
            else if (!compression.empty())
                return fail("layer compression not supported: ", compression.c_str());
            m_storingCharacters = true;
        } else if (encoding == "csv") {
            m_layerAttribs |= kKTTMXLayerAttribCSV;
            // Base64 and CSV arrive as character text, so textHandler starts collecting; XML data
            // arrives as tile elements instead.
            m_storingCharacters = true;
        } else if (encoding.empty()) {
            m_layerAttribs |= kKTTMXLayerAttribXML;
            // Width and height are whole and at least 1 here, since the layer element already
            // failed the map otherwise.
            size_t cells = static_cast<size_t>(lastLayer->m_layerSize.width) *
                           static_cast<size_t>(lastLayer->m_layerSize.height);
            free(m_xmlTiles);
            // An earlier buffer is freed first; the new one is zeroed and holds at least one
            // element, since calloc of zero may return null and read as out of memory.
            m_xmlTiles = static_cast<uint32_t*>(calloc(cells ? cells : 1, sizeof(uint32_t)));
            if (!m_xmlTiles)
                return fail("not enough memory for layer ", lastLayer->m_name.c_str());
            m_xmlTileCapacity = cells;
            m_xmlTileCount = 0;
            m_inLayerData = true;
        } else {
            return fail("layer encoding not supported: ", encoding.c_str());
        }
    } else if (element == "chunk") {
        fail("infinite (chunked) maps are not supported");
    } else if (element == "object") {
        if (!lastGroup)
            return;
        KTDictionary* dict = KTDictionary::create();
        for (const char* key : {"name", "type", "width", "height", "gid"})
            dict->setObject(KTString::create(attribute(atts, key)), key);
        const KTPoint& offset = lastGroup->getPositionOffset();
        // Object x is shifted by the group offset before being stored as text.
        dict->setObject(decimal(intAttr(atts, "x") + toInt(offset.x)), "x");
        // Y is flipped to count upward from the map's bottom and moved to the object's bottom
        // edge: a map 10 tiles of 32 high is 320 tall, so y 40 with height 20 and no offset gives
        // 320 - 40 - 20 = 260.
        int y = toInt(m_mapSize.height * m_tileSize.height) -
                (intAttr(atts, "y") + toInt(offset.y)) - intAttr(atts, "height");
        dict->setObject(decimal(y), "y");
        lastGroup->getObjects()->addObject(dict);
        m_parentElement = kKTTMXPropertyObject;
    } else if (element == "property") {
        KTString* value = KTString::create(attribute(atts, "value"));
        std::string key = attribute(atts, "name");
        // m_parentElement, set by the latest map, layer, objectgroup, object or tile element,
        // picks the dictionary that receives the property; with none open the property is dropped.
        switch (m_parentElement) {
            case kKTTMXPropertyMap:
                m_properties->setObject(value, key);
                break;
            case kKTTMXPropertyLayer:
                if (lastLayer)
                    lastLayer->getProperties()->setObject(value, key);
                break;
            case kKTTMXPropertyObjectGroup:
                if (lastGroup)
                    lastGroup->getProperties()->setObject(value, key);
                break;
            case kKTTMXPropertyObject:
                if (lastGroup) {
                    if (auto* object =
                            static_cast<KTDictionary*>(lastGroup->getObjects()->lastObject()))
                        object->setObject(value, key);
                }
                break;
            case kKTTMXPropertyTile:
                // The dictionary made when the tile element opened, found again by its global id.
                if (auto* tile = static_cast<KTDictionary*>(
                        m_tileProperties->objectForKey(static_cast<int>(m_parentGID))))
                    tile->setObject(value, key);
                break;
            default:
                break;
        }
    } else if (element == "polygon") {
        if (!lastGroup)
            return;
        auto* object = static_cast<KTDictionary*>(lastGroup->getObjects()->lastObject());
        if (!object)
            return;
        const KTPoint& offset = lastGroup->getPositionOffset();
        KTArray* points = KTArray::create();
        std::string text = attribute(atts, "points");
        size_t start = 0;
        // Points split on single spaces and each piece on its first comma, then shift by the group
        // offset: "0,0 32,16" with offset (8,4) gives (8,4) and (40,20). An empty points attribute
        // still adds one point dictionary with no keys.
        while (start <= text.size()) {
            size_t space = text.find(' ', start);
            std::string piece =
                text.substr(start, space == std::string::npos ? std::string::npos : space - start);
            KTDictionary* point = KTDictionary::create();
            size_t comma = piece.find(',');
            std::string xs = piece.substr(0, comma);
            if (!xs.empty())
                point->setObject(decimal(atoi(xs.c_str()) + toInt(offset.x)), "x");
            if (comma != std::string::npos) {
                std::string ys = piece.substr(comma + 1);
                if (!ys.empty())
                    point->setObject(decimal(atoi(ys.c_str()) + toInt(offset.y)), "y");
            }
            points->addObject(point);
            // The last piece has no following space; stopping here also keeps start from wrapping
            // past npos.
            if (space == std::string::npos)
                break;
            start = space + 1;
        }
        object->setObject(points, "points");
    }
}

void KTTMXMapInfo::endElement(void*, const char* name) {
    // Closing tags are ignored after a failure too, so finishLayerData never runs on a failed map.
    if (m_failed)
        return;
    std::string element = name;
    if (element == "data") {
        finishLayerData();
    } else if (element == "layer") {
        auto* layer = static_cast<KTTMXLayerInfo*>(m_layers->lastObject());
        // Decoding failures already set m_failed, so this catches a layer that had no data element
        // at all.
        if (layer && !layer->m_tiles)
            fail("layer without tile data: ", layer->m_name.c_str());
        // Resetting keeps a property that follows the closed layer from being filed under it.
        m_parentElement = kKTTMXPropertyNone;
    } else if (element == "map" || element == "objectgroup" || element == "object") {
        m_parentElement = kKTTMXPropertyNone;
    }
}

void KTTMXMapInfo::textHandler(void*, const char* ch, int len) {
    // The parser may deliver one text node in several pieces, so they are appended until the data
    // element closes.
    if (m_storingCharacters && ch && len > 0)
        m_currentString.append(ch, static_cast<size_t>(len));
}

// Builds the last layer's ids four bytes at a time, least significant first, whatever the host's
// byte order: 01 00 00 80 gives 0x80000001, gid 1 with the horizontal flag.
bool KTTMXMapInfo::takeTiles(const unsigned char* bytes, size_t length) {
    auto* layer = static_cast<KTTMXLayerInfo*>(m_layers->lastObject());
    size_t cells = static_cast<size_t>(layer->m_layerSize.width) *
                   static_cast<size_t>(layer->m_layerSize.height);
    // Fewer than width*height*4 bytes fail the map; bytes beyond that are ignored.
    if (length < cells * 4) {
        fail("layer data shorter than the layer: ", layer->m_name.c_str());
        return false;
    }
    auto* tiles = new uint32_t[cells];
    for (size_t i = 0; i < cells; i++) {
        const unsigned char* p = bytes + i * 4;
        tiles[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    // An earlier array is freed only when the layer owns it; the new one is always owned.
    if (layer->m_ownTiles)
        delete[] layer->m_tiles;
    layer->m_tiles = tiles;
    layer->m_ownTiles = true;
    return true;
}

void KTTMXMapInfo::finishLayerData() {
    auto* layer = static_cast<KTTMXLayerInfo*>(m_layers->lastObject());
    if (!layer)
        return;
    // Collection stops here whichever encoding the layer used.
    m_storingCharacters = false;
    size_t cells = static_cast<size_t>(layer->m_layerSize.width) *
                   static_cast<size_t>(layer->m_layerSize.height);

    // Each branch produces little-endian bytes so takeTiles is the one place the id array is
    // built.
    if (m_layerAttribs & kKTTMXLayerAttribXML) {
        m_inLayerData = false;
        // The count must equal width*height exactly; too few tile elements, or too many that were
        // counted but not stored, fail the layer.
        if (m_xmlTileCount != cells) {
            fail("layer tile count differs from its size: ", layer->m_name.c_str());
        } else {
            // The tiles are already 32-bit ids; store them as little-endian bytes would read.
            std::string bytes(cells * 4, '\0');
            for (size_t i = 0; i < cells; i++) {
                uint32_t v = m_xmlTiles[i];
                for (int b = 0; b < 4; b++)
                    bytes[i * 4 + b] = static_cast<char>(v >> (8 * b));
            }
            takeTiles(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        }
        // The XML buffer is released whether or not the count matched.
        free(m_xmlTiles);
        m_xmlTiles = nullptr;
        m_xmlTileCapacity = m_xmlTileCount = 0;
    } else if (m_layerAttribs & kKTTMXLayerAttribCSV) {
        std::string bytes;
        bytes.reserve(cells * 4);
        const char* p = m_currentString.c_str();
        size_t count = 0;
        // Commas, spaces, tabs and line breaks all act as separators, so line endings and trailing
        // commas need no special case.
        while (*p) {
            while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
                ++p;
            if (!*p)
                break;
            char* end = nullptr;
            unsigned long value = strtoul(p, &end, 10);
            // strtoul consumed nothing, so the text at p is not a number; reading stops at the
            // first such token.
            if (end == p) {
                fail("layer CSV data is not a list of numbers: ", layer->m_name.c_str());
                break;
            }
            p = end;
            // Numbers past the layer size are counted but not stored, so the check below reports
            // them: a 2 x 2 layer given "1,2,3,4,5" counts 5 and fails.
            if (++count > cells)
                continue;
            for (int b = 0; b < 4; b++)
                bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * b)));
        }
        if (!m_failed && count != cells)
            fail("layer tile count differs from its size: ", layer->m_name.c_str());
        else if (!m_failed)
            takeTiles(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    } else if (m_layerAttribs & kKTTMXLayerAttribBase64) {
        unsigned char* decoded = nullptr;
        // The whole collected string is decoded at once; a null result means it was not valid
        // base64.
        int length = base64Decode(reinterpret_cast<const unsigned char*>(m_currentString.data()),
                                  static_cast<unsigned int>(m_currentString.size()), &decoded);
        if (!decoded) {
            fail("layer data is not base64: ", layer->m_name.c_str());
        } else if (m_layerAttribs & (kKTTMXLayerAttribGzip | kKTTMXLayerAttribZlib)) {
            unsigned char* inflated = nullptr;
            // The size hint is the expected width*height*4 bytes, capped at
            // ZipUtils::kMaxInflatedLength.
            double hint = std::min<double>(cells * 4.0, ZipUtils::kMaxInflatedLength);
            int inflatedLength =
                ZipUtils::ktInflateMemoryWithHint(decoded, static_cast<unsigned int>(length),
                                                  &inflated, static_cast<unsigned int>(hint));
            if (!inflated)
                fail("layer data does not inflate: ", layer->m_name.c_str());
            else
                takeTiles(inflated, static_cast<size_t>(inflatedLength));
            // Both buffers are released on every path; takeTiles has already copied the ids into
            // its own array.
            free(inflated);
        } else {
            takeTiles(decoded, static_cast<size_t>(length));
        }
        delete[] decoded;
    }
    // Clearing leaves no text behind for the next layer's data element.
    m_currentString.clear();
}

} // namespace kite
