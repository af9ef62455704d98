#pragma once

#include <cstdint>
#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/tilemaps/KTSAXParser.h"

namespace kite {

class KTArray;
class KTDictionary;

enum {
    kKTTMXOrientationOrtho = 0,
    kKTTMXOrientationHex = 1,
    kKTTMXOrientationIso = 2,
};

enum {
    kKTTMXLayerAttribNone = 1 << 0,
    kKTTMXLayerAttribBase64 = 1 << 1,
    kKTTMXLayerAttribGzip = 1 << 2,
    kKTTMXLayerAttribZlib = 1 << 3,
    // Tiled's other layer encodings.
    kKTTMXLayerAttribCSV = 1 << 4,
    kKTTMXLayerAttribXML = 1 << 5,
};

enum {
    kKTTMXPropertyNone,
    kKTTMXPropertyMap,
    kKTTMXPropertyLayer,
    kKTTMXPropertyObjectGroup,
    kKTTMXPropertyObject,
    kKTTMXPropertyTile,
};

// Reads a TMX tile map (as saved by the Tiled editor) into layer, tile-set and object-group
// records. Layer data may be XML, CSV or base64 (plain, gzip or zlib); tile sets may live in
// external .tsx files. Anything it cannot read faithfully fails the whole map with a log line.
class KTTMXMapInfo : public KTObject, public KTSAXDelegator {
public:
    KTTMXMapInfo();
    ~KTTMXMapInfo() override;

    static KTTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    void internalInit(const char* tmxFileName, const char* resourcePath);
    bool parseXMLFile(const char* xmlFilename);

    virtual int getOrientation() { return m_orientation; }
    virtual void setOrientation(int orientation) { m_orientation = orientation; }
    virtual const KTSize& getMapSize() { return m_mapSize; }
    virtual void setMapSize(const KTSize& size) { m_mapSize = size; }
    virtual const KTSize& getTileSize() { return m_tileSize; }
    virtual void setTileSize(const KTSize& size) { m_tileSize = size; }
    virtual KTArray* getLayers() { return m_layers; }
    virtual void setLayers(KTArray* layers);
    virtual KTArray* getTilesets() { return m_tilesets; }
    virtual void setTilesets(KTArray* tilesets);
    virtual KTArray* getObjectGroups() { return m_objectGroups; }
    virtual void setObjectGroups(KTArray* groups);
    virtual int getParentElement() { return m_parentElement; }
    virtual void setParentElement(int element) { m_parentElement = element; }
    virtual unsigned int getParentGID() { return m_parentGID; }
    virtual void setParentGID(unsigned int gid) { m_parentGID = gid; }
    virtual int getLayerAttribs() { return m_layerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_layerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_storingCharacters; }
    virtual void setStoringCharacters(bool storing) { m_storingCharacters = storing; }
    virtual KTDictionary* getProperties() { return m_properties; }
    virtual void setProperties(KTDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    KTDictionary* getTileProperties() { return m_tileProperties; }
    const std::string& getTMXFileName() const { return m_tmxFileName; }
    const std::string& getResources() const { return m_resources; }

    KTTMXMapInfo(const KTTMXMapInfo&) = delete;
    KTTMXMapInfo& operator=(const KTTMXMapInfo&) = delete;

private:
    // Marks the map as unreadable; the parse then reports failure.
    void fail(const char* reason, const char* detail = "");
    // Turns the collected layer data into the last layer's tiles.
    void finishLayerData();
    bool takeTiles(const unsigned char* bytes, size_t length);
    std::string folderOfMap() const;

    int m_orientation = kKTTMXOrientationOrtho;
    KTSize m_mapSize;
    KTSize m_tileSize;
    KTArray* m_layers = nullptr;
    KTArray* m_tilesets = nullptr;
    KTArray* m_objectGroups = nullptr;
    int m_parentElement = kKTTMXPropertyNone;
    unsigned int m_parentGID = 0;
    int m_layerAttribs = 0;
    bool m_storingCharacters = false;
    KTDictionary* m_properties = nullptr;
    std::string m_tmxFileName;
    std::string m_resources;
    std::string m_currentString;
    KTDictionary* m_tileProperties = nullptr;
    unsigned int m_currentFirstGID = 0;

    // Layer data given as <tile gid=".."/> elements.
    bool m_inLayerData = false;
    uint32_t* m_xmlTiles = nullptr;
    size_t m_xmlTileCount = 0;
    size_t m_xmlTileCapacity = 0;
    // External tile-set files being read, to refuse a file that includes itself.
    int m_externalDepth = 0;
    bool m_failed = false;
};

} // namespace kite
