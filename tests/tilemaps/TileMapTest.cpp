// Tile maps: maps saved by the Tiled editor (read in place) in every layer encoding, maps
// written by the tests for each orientation and each fault, and the layers' drawing, lookups
// and edits.

#include "sprites/SpritesTestSupport.h"
#include "kitetest/Compression.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTString.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/tilemaps/KTTMXLayer.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXMapInfo.h"
#include "kite/tilemaps/KTTMXObjectGroup.h"
#include "kite/tilemaps/KTTMXTiledMap.h"
#include "kite/tilemaps/KTTMXTilesetInfo.h"

using namespace kite;
using spritestest::RGBA;
using spritestest::writePNG;
using spritestest::writeText;

namespace {

::testing::AssertionResult at(const KTPoint& actual, float x, float y) {
    // Compares floats exactly; positions in these tests are whole pixels, and a failure prints the
    // actual point.
    if (actual.x == x && actual.y == y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ")";
}

std::string realworld(const std::string& name) {
    // Tiled's sample maps live outside the test tree; the environment variable overrides the
    // relative default folder.
    const char* dir = getenv("SKYRUN_REALWORLD_DIR");
    return std::string(dir ? dir : "../shared/realworld") + "/tmx/" + name;
}

// Cells as little-endian bytes, the way base64 layers store them.
std::string cellBytes(const std::vector<uint32_t>& gids) {
    // Each gid is written low byte first, e.g. 258 becomes bytes 2, 1, 0, 0.
    std::string out;
    for (uint32_t g : gids)
        for (int b = 0; b < 4; b++)
            out.push_back(static_cast<char>(g >> (8 * b)));
    return out;
}

std::string csv(const std::vector<uint32_t>& gids) {
    // Joins with commas and no spaces, e.g. {1, 99, 2} becomes "1,99,2".
    std::string out;
    for (size_t i = 0; i < gids.size(); i++)
        out += (i ? "," : "") + std::to_string(gids[i]);
    return out;
}

std::string layerXML(const std::string& name, int w, int h, const std::string& data,
                     const std::string& extra = "") {
    // The extra text goes raw into the start tag before its closing '>', so a caller can close the
    // tag early and add child elements (see the properties test).
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" " + extra + ">" + data + "</layer>";
}

std::string csvLayer(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                     const std::string& extra = "") {
    return layerXML(name, w, h, "<data encoding=\"csv\">\n" + csv(gids) + "\n</data>", extra);
}

// A map over tiles.png: 64 x 32 pixels, two 32 x 32 tiles (gid 1 red, gid 2 blue).
std::string mapXML(const std::string& body, int w, int h,
                   const std::string& orientation = "orthogonal", int tw = 32, int th = 32) {
    // The tile set always has firstgid 1 and 32 x 32 tiles, while the map's tile size can differ.
    // Its tile id 1 is gid 2, the only gid with a property (kind=water).
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" tilewidth=\"" + std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) +
           "\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
           "<image source=\"tiles.png\"/><tile id=\"1\"><properties><property name=\"kind\" "
           "value=\"water\"/></properties></tile></tileset>" +
           body + "</map>";
}

// Text put into the map element (as an attribute) or right after its start tag.
std::string withMapText(std::string xml, const std::string& text, bool attribute) {
    // "<map " + 4 points at the space after "map", so attribute text (which starts with its own
    // space) lands there. Otherwise it goes after the first '>' following that point.
    size_t at = xml.find("<map ") + 4;
    if (!attribute)
        at = xml.find('>', at) + 1;
    return xml.insert(at, text);
}

// A dictionary of texts (nested dictionaries and arrays spelled out) with its keys sorted, so
// that two readings compare whatever order the entries were stored in.
std::string describe(KTObject* value) {
    // Texts are quoted and arrays keep their order. Anything that is neither a text, an array nor
    // a dictionary prints as "?".
    if (auto* text = dynamic_cast<KTString*>(value))
        return "\"" + std::string(text->getCString()) + "\"";
    if (auto* array = dynamic_cast<KTArray*>(value)) {
        std::string out = "[";
        KTObject* item = nullptr;
        KTARRAY_FOREACH(array, item) {
            out += describe(item) + " ";
        }
        return out + "]";
    }
    auto* dict = dynamic_cast<KTDictionary*>(value);
    if (!dict)
        return "?";
    std::map<std::string, std::string> entries;
    KTDictElement* e = nullptr;
    KTDICT_FOREACH(dict, e) {
        // Entries keyed by integer have an empty string key, so they print under the number
        // instead, e.g. a tile property keyed by gid 262.
        std::string key = *e->getStrKey() ? e->getStrKey() : std::to_string(e->getIntKey());
        entries[key] = describe(e->getObject());
    }
    std::string out = "{";
    for (const auto& [key, text] : entries)
        out += key + "=" + text + " ";
    return out + "}";
}

class TileMapTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        spritestest::SpritesGLTest::SetUp();
        // Left half red (gid 1), right half blue (gid 2). Pixel tests tell the tiles apart by
        // these colours.
        ASSERT_TRUE(writePNG(path("tiles.png"), 64, 32, [](int x, int) {
            return x < 32 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
        }));
    }
    // The map is written under path(name) and loaded by its bare name.
    KTTMXTiledMap* load(const std::string& xml, const std::string& name = "m.tmx") {
        writeText(path(name), xml);
        return KTTMXTiledMap::create(name.c_str());
    }
    // Every layer's cells, flags included, in file order.
    static std::vector<std::vector<uint32_t>> cells(KTTMXMapInfo* info) {
        std::vector<std::vector<uint32_t>> out;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(info->getLayers(), obj) {
            auto* layer = static_cast<KTTMXLayerInfo*>(obj);
            size_t n = size_t(layer->m_layerSize.width * layer->m_layerSize.height);
            out.emplace_back(layer->m_tiles, layer->m_tiles + n);
        }
        return out;
    }
};

TEST_F(TileMapTest, TiledMapsGiveTheSameTilesInEveryEncoding) {
    if (!std::filesystem::exists(realworld("formosa-csv.tmx")))
        GTEST_SKIP() << "SKYRUN_REALWORLD_DIR has no tmx";
    // The CSV reading is the reference that every other encoding must match cell for cell.
    KTTMXMapInfo* csvInfo = KTTMXMapInfo::formatWithTMXFile(realworld("formosa-csv.tmx").c_str());
    ASSERT_NE(csvInfo, nullptr);
    auto expected = cells(csvInfo);
    ASSERT_EQ(expected.size(), 3u);
    bool flipped = false;
    for (auto& layer : expected)
        for (uint32_t g : layer)
            flipped |= (g & kKTFlipedAll) != 0;
    // At least one cell carries flip bits, so the comparison also checks that flags survive each
    // decoder.
    EXPECT_TRUE(flipped);

    for (const char* name : {"formosa-base64.tmx", "formosa-base64-gzip.tmx",
                             "formosa-base64-zlib.tmx", "formosa-xml.tmx"}) {
        KTTMXMapInfo* info = KTTMXMapInfo::formatWithTMXFile(realworld(name).c_str());
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(cells(info), expected) << name;
    }

    // Tile sets, tile properties, map, layer and object properties: the same from every
    // encoding. The XML layers' own <tile gid> elements must not touch the tile set's
    // <tile id> records.
    auto everythingBut = [](KTTMXMapInfo* info) {
        // Builds a text of everything except the cells: tile set geometry, properties and objects.
        // Two encodings of one map must give equal texts.
        std::string out = "tile properties " + describe(info->getTileProperties()) + "\nmap " +
                          describe(info->getProperties()) + "\n";
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(info->getTilesets(), obj) {
            auto* set = static_cast<KTTMXTilesetInfo*>(obj);
            out += "tile set " + set->m_name + " " + std::to_string(set->m_firstGid) + " " +
                   set->m_sourceImage + " " + std::to_string(set->m_tileSize.width) + "x" +
                   std::to_string(set->m_tileSize.height) + " " + std::to_string(set->m_spacing) +
                   " " + std::to_string(set->m_margin) + "\n";
        }
        KTARRAY_FOREACH(info->getLayers(), obj) {
            auto* layer = static_cast<KTTMXLayerInfo*>(obj);
            out += "layer " + layer->m_name + " " + describe(layer->getProperties()) + "\n";
        }
        KTARRAY_FOREACH(info->getObjectGroups(), obj) {
            auto* group = static_cast<KTTMXObjectGroup*>(obj);
            out += "group " + group->getGroupName() + " " + describe(group->getProperties()) + " " +
                   describe(group->getObjects()) + "\n";
        }
        return out;
    };
    const std::string csvRest = everythingBut(csvInfo);
    // Gid 262 has a type property in the CSV reading.
    EXPECT_NE(csvRest.find("262={type=\"SandCave\" }"), std::string::npos) << csvRest;
    KTTMXMapInfo* base64Info =
        KTTMXMapInfo::formatWithTMXFile(realworld("formosa-base64.tmx").c_str());
    // The base64 file reads the same 4 tile property entries; the loop below then requires every
    // encoding to match the CSV text.
    EXPECT_EQ(base64Info->getTileProperties()->count(), 4u);
    for (const char* name : {"formosa-base64.tmx", "formosa-base64-gzip.tmx",
                             "formosa-base64-zlib.tmx", "formosa-xml.tmx"}) {
        KTTMXMapInfo* info = KTTMXMapInfo::formatWithTMXFile(realworld(name).c_str());
        EXPECT_EQ(everythingBut(info), csvRest) << name;
    }

    KTTMXTiledMap* map = KTTMXTiledMap::create(realworld("formosa-xml.tmx").c_str());
    ASSERT_NE(map, nullptr);
    // 240 pixels is the map's width in tiles times its tile width.
    EXPECT_EQ(map->getContentSize().width, 240);
    KTDictionary* grass = map->propertiesForGID(18);
    ASSERT_NE(grass, nullptr);
    EXPECT_STREQ(grass->valueForKey("name")->getCString(), "grass");
    KTTMXObjectGroup* group = map->objectGroupNamed("Object Layer 1");
    ASSERT_NE(group, nullptr);
    KTDictionary* castle = group->objectNamed("Castle");
    ASSERT_NE(castle, nullptr);
    EXPECT_STREQ(castle->valueForKey("Population")->getCString(), "234");
    // A polygon object keeps its vertices as an array of point dictionaries under "points".
    auto* points = static_cast<KTArray*>(castle->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->count(), 4u);
    KTTMXLayer* ground = map->layerNamed("Grass and Water");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tileGIDAt(KTPoint(0, 0)), 18u);
}

TEST_F(TileMapTest, ExternalTileSetWithSpacingAndMargin) {
    if (!std::filesystem::exists(realworld("desert.tmx")))
        GTEST_SKIP() << "SKYRUN_REALWORLD_DIR has no tmx";
    KTTMXTiledMap* map = KTTMXTiledMap::create(realworld("desert.tmx").c_str());
    ASSERT_NE(map, nullptr);
    KTTMXLayer* ground = map->layerNamed("Ground");
    ASSERT_NE(ground, nullptr);
    KTTMXTilesetInfo* set = ground->getTileSet();
    EXPECT_EQ(set->m_name, "Desert");
    EXPECT_EQ(set->m_firstGid, 1u);
    EXPECT_EQ(set->m_spacing, 1u);
    EXPECT_EQ(set->m_margin, 1u);
    EXPECT_EQ(set->m_imageSize.width, 265);
    EXPECT_EQ(ground->getTileCount(), 1600u);
    EXPECT_EQ(map->getContentSize().width, 1280);
    // id 9 of 8 columns: second row, second column.
    KTRect r = set->rectForGID(10);
    EXPECT_EQ(r.origin.x, 34);
    EXPECT_EQ(r.origin.y, 34);
}

TEST_F(TileMapTest, RectForGIDCountsColumnsWithSpacingAndMargin) {
    KTTMXTilesetInfo set;
    set.m_firstGid = 1;
    set.m_tileSize = KTSize(32, 32);
    set.m_spacing = 2;
    set.m_margin = 1;
    set.m_imageSize = KTSize(100, 100);
    // The flip flag is stripped first, so this is id 2. Two columns fit across 100 pixels (1 + 32
    // + 2 + 32 = 67; a third would end at 101), so id 2 is row 1, column 0: x = margin 1 and y = 1
    // + 32 + 2 = 35.
    KTRect r = set.rectForGID(3 | kKTTMXTileHorizontalFlag);
    EXPECT_EQ(r.origin.x, 1);
    EXPECT_EQ(r.origin.y, 35);
    set.m_imageSize = KTSize(20, 20); // narrower than a tile: no columns, no tiles
    // The only tile would end at 33, past the 20-pixel image, so there are no columns and gid 1 is
    // outside the set.
    EXPECT_EQ(set.columns(), 0u);
    EXPECT_FALSE(set.containsGID(1));
}

TEST_F(TileMapTest, BrokenMapsAreRefused) {
    std::string ok = csvLayer("a", 2, 1, {1, 2});
    // One encoded cell for a layer that needs two.
    std::string shortB64 =
        layerXML("a", 2, 1,
                 "<data encoding=\"base64\">" + kitetest::base64Encode(cellBytes({1})) + "</data>");
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not XML", mapXML(ok, 2, 1) + "<unclosed"},
        {"staggered", mapXML(ok, 2, 1, "staggered")},
        {"infinite", withMapText(mapXML(ok, 2, 1), " infinite=\"1\"", true)},
        {"chunked data",
         mapXML(layerXML("a", 2, 1, "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>"), 2,
                1)},
        {"unknown encoding", mapXML(layerXML("a", 2, 1, "<data encoding=\"hex\">01</data>"), 2, 1)},
        {"unknown compression",
         mapXML(layerXML("a", 2, 1, "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"),
                2, 1)},
        {"base64 shorter than the layer", mapXML(shortB64, 2, 1)},
        {"csv count off", mapXML(csvLayer("a", 2, 1, {1, 2, 1}), 2, 1)},
        {"xml count off", mapXML(layerXML("a", 2, 1, "<data><tile gid=\"1\"/></data>"), 2, 1)},
        {"layer without data", mapXML(layerXML("a", 2, 1, ""), 2, 1)},
        {"gzip that is not",
         mapXML(layerXML("a", 2, 1,
                         "<data encoding=\"base64\" compression=\"gzip\">" +
                             kitetest::base64Encode(cellBytes({1, 1})) + "</data>"),
                2, 1)},
        {"missing image",
         mapXML(ok, 2, 1).replace(mapXML(ok, 2, 1).find("tiles.png"), 9, "nothing.png")},
        {"missing external tile set",
         "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"1\" "
         "tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" source=\"none.tsx\"/>" +
             ok + "</map>"},
    };
    // Each case gets its own file name, so no case loads another case's map.
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "bad" + std::to_string(i++) + ".tmx";
        EXPECT_EQ(load(c.xml, name), nullptr) << c.what;
    }
    // A file that does not exist also gives null.
    EXPECT_EQ(KTTMXTiledMap::create("no-such.tmx"), nullptr);
}

TEST_F(TileMapTest, EachLayerSaysItsOwnCompression) {
    // Row-major 2 x 2 cells: tile (1, 0) is index 1 (gid 2) and tile (1, 1) is index 3 (gid 1).
    std::vector<uint32_t> gids = {1, 2, 2, 1};
    std::string gz = layerXML(
        "gz", 2, 2,
        "<data encoding=\"base64\" compression=\"gzip\">" +
            kitetest::base64Encode(kitetest::deflateBytes(cellBytes(gids), true)) + "</data>");
    std::string zl = layerXML(
        "zl", 2, 2,
        "<data encoding=\"base64\" compression=\"zlib\">" +
            kitetest::base64Encode(kitetest::deflateBytes(cellBytes(gids), false)) + "</data>");
    // The newlines and spaces around the base64 text must be ignored when decoding.
    std::string plain = layerXML("plain", 2, 2,
                                 "<data encoding=\"base64\">\n  " +
                                     kitetest::base64Encode(cellBytes(gids)) + "\n</data>");
    std::string xml = layerXML("xml", 2, 2,
                               "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"2\"/>"
                               "<tile gid=\"1\"/></data>");
    // Four layers in one map, each with its own encoding or compression, so a setting from one
    // layer must not carry into the next.
    KTTMXTiledMap* map = load(mapXML(gz + plain + zl + xml, 2, 2));
    ASSERT_NE(map, nullptr);
    for (const char* name : {"gz", "plain", "zl", "xml"}) {
        KTTMXLayer* layer = map->layerNamed(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->tileGIDAt(KTPoint(1, 0)), 2u) << name;
        EXPECT_EQ(layer->tileGIDAt(KTPoint(1, 1)), 1u) << name;
    }
}

TEST_F(TileMapTest, TilesOutsideTheTileSetAreSkipped) {
    // Gid 99 lies past the tile set's two tiles; that cell gets no tile, so two of the three cells
    // are counted.
    KTTMXTiledMap* map = load(mapXML(csvLayer("a", 3, 1, {1, 99, 2}), 3, 1));
    ASSERT_NE(map, nullptr);
    KTTMXLayer* layer = map->layerNamed("a");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileCount(), 2u);
}

TEST_F(TileMapTest, OrthogonalIsometricAndHexagonalPositions) {
    std::vector<uint32_t> ones(50, 1);
    KTTMXTiledMap* ortho = load(mapXML(csvLayer("a", 10, 5, ones), 10, 5), "o.tmx");
    ASSERT_NE(ortho, nullptr);
    KTTMXLayer* o = ortho->layerNamed("a");
    // Rows count down from the top of a 5-row map: tile (0, 0) is at y = (5 - 1) * 32 = 128 and
    // tile (9, 4) at x = 9 * 32 = 288, y = 0.
    EXPECT_TRUE(at(o->positionAt(KTPoint(0, 0)), 0, 128));
    EXPECT_TRUE(at(o->positionAt(KTPoint(9, 4)), 288, 0));
    EXPECT_TRUE(ortho->getContentSize().equals(KTSize(320, 160)));

    KTTMXTiledMap* iso =
        load(mapXML(csvLayer("a", 4, 4, std::vector<uint32_t>(16, 1)), 4, 4, "isometric", 64, 32),
             "i.tmx");
    ASSERT_NE(iso, nullptr);
    KTTMXLayer* i = iso->layerNamed("a");
    // The expected points fit x = 32 * (3 + col - row) and y = 16 * (6 - col - row) on the 4 x 4
    // map of 64 x 32 tiles. (0, 0) gives 96, 96; (3, 3) gives 96, 0; (3, 0) gives 192, 48.
    EXPECT_TRUE(at(i->positionAt(KTPoint(0, 0)), 96, 96));
    EXPECT_TRUE(at(i->positionAt(KTPoint(3, 3)), 96, 0));
    EXPECT_TRUE(at(i->positionAt(KTPoint(3, 0)), 192, 48));

    KTTMXTiledMap* hex =
        load(mapXML(csvLayer("a", 2, 2, {1, 1, 1, 1}), 2, 2, "hexagonal"), "h.tmx");
    ASSERT_NE(hex, nullptr);
    KTTMXLayer* h = hex->layerNamed("a");
    // Column 1 sits 16 pixels (half the 32-pixel tile height) below column 0, while column -1 sits
    // level with column 0.
    EXPECT_EQ(h->positionAt(KTPoint(1, 0)).y, h->positionAt(KTPoint(0, 0)).y - 16);
    EXPECT_EQ(h->positionAt(KTPoint(-1, 0)).y, h->positionAt(KTPoint(0, 0)).y);
}

TEST_F(TileMapTest, PropertiesObjectsAndInvisibleLayers) {
    // The extra text closes the attribute list early: layerXML appends the '>' that ends
    // "</properties", putting a properties element inside the layer.
    std::string body =
        csvLayer("a", 2, 10, std::vector<uint32_t>(20, 1),
                 "opacity=\"0.5\"><properties><property name=\"kt_vertexz\" "
                 "value=\"automatic\"/></properties") +
        csvLayer("hidden", 2, 10, std::vector<uint32_t>(20, 1), "visible=\"0\"") +
        csvLayer("c", 2, 10, std::vector<uint32_t>(20, 2), "visible=\"false\"") +
        "<objectgroup name=\"things\" x=\"1\"><object name=\"coin\" x=\"100\" y=\"64\" "
        "width=\"32\" height=\"32\"/><object name=\"path\" x=\"0\" y=\"0\"><polygon "
        "points=\"0,0 32,0 32,32\"/></object></objectgroup>";
    KTTMXTiledMap* map = load(
        withMapText(mapXML(body, 2, 10),
                    "<properties><property name=\"music\" value=\"theme\"/></properties>", false));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->propertyNamed("music"), nullptr);
    EXPECT_STREQ(map->propertyNamed("music")->getCString(), "theme");
    // Flip flags are stripped before looking up tile properties, so gid 2 with the vertical flag
    // still finds kind=water.
    EXPECT_STREQ(static_cast<KTString*>(
                     map->propertiesForGID(2 | kKTTMXTileVerticalFlag)->objectForKey("kind"))
                     ->getCString(),
                 "water");
    // Only layers that become nodes count. visible="0" gives no node, while visible="false" still
    // does; tags follow the nodes, so "c" gets tag 1.
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getChildByTag(0), map->layerNamed("a"));
    EXPECT_EQ(map->getChildByTag(1), map->layerNamed("c"));
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);

    KTTMXLayer* a = map->layerNamed("a");
    EXPECT_TRUE(a->isUseAutomaticVertexZ());
    KTTMXObjectGroup* group = map->objectGroupNamed("things");
    ASSERT_NE(group, nullptr);
    KTDictionary* coin = group->objectNamed("coin");
    // x gains the group's offset of 1 tile (32): 100 + 32 = 132. y is flipped within the
    // 320-pixel-high map: 320 - 64 - 32 = 224.
    EXPECT_STREQ(coin->valueForKey("x")->getCString(), "132");
    EXPECT_STREQ(coin->valueForKey("y")->getCString(), "224");
    auto* points = static_cast<KTArray*>(group->objectNamed("path")->objectForKey("points"));
    ASSERT_EQ(points->count(), 3u);
    auto* third = static_cast<KTDictionary*>(points->objectAtIndex(2));
    // Polygon points gain the same 32 on x and keep their y as written, so the point 32,32 becomes
    // 64, 32.
    EXPECT_STREQ(third->valueForKey("x")->getCString(), "64");
    EXPECT_STREQ(third->valueForKey("y")->getCString(), "32");
}

TEST_F(TileMapTest, LayersDrawTheirTilesAndTakeEdits) {
    // The second row stays empty, so the atlas has room for an inserted tile.
    KTTMXTiledMap* map = load(mapXML(csvLayer("a", 3, 2, {1, 0, 2, 0, 0, 0}), 3, 2));
    ASSERT_NE(map, nullptr);
    KTTMXLayer* layer = map->layerNamed("a");
    // Two cells hold tiles, yet the atlas has three quads of room.
    ASSERT_EQ(layer->getTextureAtlas()->getCapacity(), 3u);
    KTRenderer* renderer = KTRenderer::getInstance();
    const ktColor4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, none{0, 0, 0, 255};
    // Draws the map and gives the vertex bytes the frame uploaded.
    auto draw = [&]() {
        kitetest::clearColor(0, 0, 0, 1);
        const unsigned before = g_uNumberOfDraws;
        const unsigned long long uploaded = renderer->getUploadedBytes();
        map->visit();
        ktFlushQuads();
        EXPECT_EQ(g_uNumberOfDraws, before + 1);
        return renderer->getUploadedBytes() - uploaded;
    };
    auto cellsAre = [&](const ktColor4B(&colors)[3]) {
        // Samples the centre of each cell of the map's top row.
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(16 + 32 * x, 48), colors[x]))
                << "cell " << x;
    };
    EXPECT_GT(draw(), 0u);
    cellsAre({red, none, blue});
    // The tiles stay in the layer's buffer: an unchanged layer uploads nothing, wherever it is.
    map->setPosition(KTPoint(1, 0));
    // Moving the map changes only its transform, not the quads, so nothing is uploaded.
    EXPECT_EQ(draw(), 0u);
    map->setPosition(KTPointZero);
    EXPECT_EQ(draw(), 0u);

    // Each edit is drawn in the next frame, which uploads the changed quads only.
    const size_t quad = sizeof(ktV3F_C4B_T2F_Quad);
    struct Edit {
        const char* what;
        std::function<void()> apply;
        ktColor4B after[3];
    } edits[] = {
        {"a new tile between the others",
         [&] { layer->setTileGID(2, KTPoint(1, 0)); },
         {red, blue, blue}},
        {"a changed tile", [&] { layer->setTileGID(2, KTPoint(0, 0)); }, {blue, blue, blue}},
        {"a flipped tile in place",
         [&] { layer->setTileGID(1 | kKTTMXTileHorizontalFlag, KTPoint(1, 0)); },
         {blue, red, blue}},
        {"the last tile removed", [&] { layer->removeTileAt(KTPoint(2, 0)); }, {blue, red, none}},
        {"the first tile removed", [&] { layer->removeTileAt(KTPoint(0, 0)); }, {none, red, none}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply();
        const unsigned long long uploaded = draw();
        EXPECT_GT(uploaded, 0u);
        // Each edit uploads at least one quad and at most two, never the whole layer, and the
        // frame after it uploads nothing.
        EXPECT_LE(uploaded, 2 * quad);
        cellsAre(edit.after);
        EXPECT_EQ(draw(), 0u);
    }
    // Tile (1, 0) was set with the horizontal flag, yet the lookup gives 1. Cell (2, 0) was
    // removed, and (7, 0) is outside the 3-wide layer; both give 0.
    EXPECT_EQ(layer->tileGIDAt(KTPoint(1, 0)), 1u);
    EXPECT_EQ(layer->tileGIDAt(KTPoint(2, 0)), 0u);
    EXPECT_EQ(layer->tileGIDAt(KTPoint(7, 0)), 0u);
}

TEST_F(TileMapTest, SpritesAroundALayerKeepTheirOrder) {
    ASSERT_TRUE(writePNG(path("green.png"), 32, 32, [](int, int) { return RGBA{0, 255, 0, 255}; }));
    KTTMXTiledMap* map = load(mapXML(csvLayer("a", 3, 1, {2, 0, 2}), 3, 1));
    ASSERT_NE(map, nullptr);
    // Under the map, of the tiles' own texture: red across cells 0 and 1.
    KTSprite* under = KTSprite::create("tiles.png", KTRect(0, 0, 32, 32));
    under->setAnchorPoint(KTPointZero);
    under->setScaleX(2);
    // Over the map, of another texture: green on cells 1 and 2.
    KTSprite* over = KTSprite::create("green.png");
    over->setAnchorPoint(KTPointZero);
    over->setPosition(KTPoint(48, 0));
    KTNode* root = KTNode::create();
    // The z orders -1, 0 and 1 put the sprites under and over the map in draw order.
    root->addChild(under, -1);
    root->addChild(map, 0);
    root->addChild(over, 1);

    KTRenderer* renderer = KTRenderer::getInstance();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        kitetest::clearColor(0, 0, 0, 1);
        const unsigned before = g_uNumberOfDraws;
        const unsigned long long uploaded = renderer->getUploadedBytes();
        root->visit();
        ktFlushQuads();
        // The sprite under the map, the layer, the sprite over it.
        EXPECT_EQ(g_uNumberOfDraws, before + 3);
        // Frame 0 may also upload the layer's first quads, so only the second frame is held to the
        // two sprite quads.
        if (frame == 1) { // only the two sprites go through the frame's batch
            EXPECT_EQ(renderer->getUploadedBytes() - uploaded, 2 * sizeof(ktV3F_C4B_T2F_Quad));
        }
        const ktColor4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
        const std::pair<int, ktColor4B> expected[] = {
            {16, blue}, {40, red}, {56, green}, {72, green}, {120, {0, 0, 0, 255}}};
        for (const auto& [x, color] : expected)
            EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(x, 16), color)) << "x " << x;
    }
}

} // namespace
