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

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const KTSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const KTSize& size) { m_tMapSize = size; }
    virtual const KTSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const KTSize& size) { m_tTileSize = size; }
    virtual KTArray* getLayers() { return m_pLayers; }
    virtual void setLayers(KTArray* layers);
    virtual KTArray* getTilesets() { return m_pTilesets; }
    virtual void setTilesets(KTArray* tilesets);
    virtual KTArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(KTArray* groups);
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual unsigned int getParentGID() { return m_uParentGID; }
    virtual void setParentGID(unsigned int gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual KTDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(KTDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    KTDictionary* getTileProperties() { return m_pTileProperties; }
    const std::string& getTMXFileName() const { return m_sTMXFileName; }
    const std::string& getResources() const { return m_sResources; }

    KTTMXMapInfo(const KTTMXMapInfo&) = delete;
    KTTMXMapInfo& operator=(const KTTMXMapInfo&) = delete;

private:
    // Marks the map as unreadable; the parse then reports failure.
    void fail(const char* reason, const char* detail = "");
    // Turns the collected layer data into the last layer's tiles.
    void finishLayerData();
    bool takeTiles(const unsigned char* bytes, size_t length);
    std::string folderOfMap() const;

    int m_nOrientation = kKTTMXOrientationOrtho;
    KTSize m_tMapSize;
    KTSize m_tTileSize;
    KTArray* m_pLayers = nullptr;
    KTArray* m_pTilesets = nullptr;
    KTArray* m_pObjectGroups = nullptr;
    int m_nParentElement = kKTTMXPropertyNone;
    unsigned int m_uParentGID = 0;
    int m_nLayerAttribs = 0;
    bool m_bStoringCharacters = false;
    KTDictionary* m_pProperties = nullptr;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    KTDictionary* m_pTileProperties = nullptr;
    unsigned int m_uCurrentFirstGID = 0;

    // Layer data given as <tile gid=".."/> elements.
    bool m_bInLayerData = false;
    uint32_t* m_pXMLTiles = nullptr;
    size_t m_uXMLTileCount = 0;
    size_t m_uXMLTileCapacity = 0;
    // External tile-set files being read, to refuse a file that includes itself.
    int m_nExternalDepth = 0;
    bool m_bFailed = false;
};

} // namespace kite
