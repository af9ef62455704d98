#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/nodes/KTNode.h"

namespace kite {
class KTSprite;
class KTTexture2D;
class KTSpriteFrame;
} // namespace kite

class DeckImageInfo;
class DeckSprite;
class MapImageInfo;

// Tags of the scenery animations on a deck picture, and of a picture's reflection child.
enum MapBgTag {
    kMapBgTagFrames = 1004,
    kMapBgTagBob = 1005,
    kMapBgTagDrift = 1006,
    kMapBgTagReflection = 1012,
};

// Folder of every background picture.
inline constexpr const char* kMapBgFolder = "images/Scene/MainGame/map/";

// The picture of a deck row that may stand on a row only once at a time.
inline constexpr const char* kMapBgChildPicture = "0_p_xiaohai.png";

// The people pictures riding the boat: 13 names.
const std::vector<std::string>& mapBgPeoplePictures();

// A layer's ring of pictures, recycled from left to right. Holds a reference to each sprite and
// removes them from the scene when it goes.
struct MapBgDomain {
    ~MapBgDomain();

    std::vector<kite::KTSprite*> sprites;
    int first = 0;
    int last = -1;
    MapImageInfo* info = nullptr;
    // The frame of each picture of the row, by list index (null when unreadable), so that
    // recycling swaps pictures without a lookup.
    std::vector<kite::KTSpriteFrame*> m_frames;
};

// One row of deck pictures of a layer. Holds a reference to each deck and removes them from the
// scene when it goes.
struct MapDeckDomain {
    ~MapDeckDomain();

    std::vector<DeckSprite*> decks;
    int first = 0;
    int last = -1;
    const DeckImageInfo* info = nullptr;
    // The child picture stands on this row.
    bool hasChild = false;
    std::string pictureName;
    // As in MapBgDomain.
    std::vector<kite::KTSpriteFrame*> m_frames;
};

// One background layer of a map theme, scrolled against the camera by its scroll factor. The
// camera is given as its view origin (CameraPosition::getViewOrigin).
class MapBgNode : public kite::KTNode {
public:
    MapBgNode() = default;
    ~MapBgNode() override;

    // Null when the row is null.
    static MapBgNode* create(const kite::KTSize& size, MapImageInfo* info,
                             const kite::KTPoint& viewOrigin);
    bool initWithInfo(const kite::KTSize& size, MapImageInfo* info,
                      const kite::KTPoint& viewOrigin);

    void buildStrip(MapImageInfo* info, const kite::KTPoint& viewOrigin);
    void deleteStrip();
    void buildDeckRows(MapImageInfo* info, const kite::KTPoint& viewOrigin);
    void deleteDeckRows();

    // Every frame, after the camera moved: scroll, recycle pictures and decks, make lights.
    void updateWithCamera(const kite::KTPoint& viewOrigin, float dt);

    // Starts the animation a deck picture has by its name. The row is the deck's own (null for
    // a boat's passengers).
    void animateScenery(DeckSprite* deck, MapDeckDomain* row = nullptr);

    // Whole subtree, or (childrenOnly) each direct child that is neither a motion streak nor a
    // character.
    void fadeTo(float duration, unsigned char opacity, bool childrenOnly);
    void setOpacityNow(unsigned char opacity, bool childrenOnly);

    MapImageInfo* getInfo() const;
    // The row's layer kind: 0 scenery, 1 road, 2 special; -1 without a row.
    int getKind() const;

    std::unique_ptr<MapBgDomain> strip;
    std::vector<std::unique_ptr<MapDeckDomain>> deckRows;
    // The special layer is hidden: no lights are made.
    bool isHidden = false;
    kite::KTSize layerSize;
    float lightTimer = 0.0f;

private:
    kite::KTPoint scrolledOrigin(const kite::KTPoint& viewOrigin) const;
    bool placeDeck(MapDeckDomain& row, DeckSprite* deck, const kite::KTPoint& position, int z);
    void parkDeck(MapDeckDomain& row, DeckSprite* deck, const kite::KTPoint& position, int z);
    void putDeck(MapDeckDomain& row, DeckSprite* deck, const kite::KTPoint& position, int z,
                 bool visible);
    void recycleStrip(const kite::KTPoint& p);
    void recycleDeckRow(MapDeckDomain& row, const kite::KTPoint& p);
    void makeLights(float dt);

    MapImageInfo* m_info = nullptr;
    bool m_lightsMissingLogged = false;
};

// What the background asks of the map that owns its layers (MapLayer implements it).
class MapBgHost {
public:
    virtual ~MapBgHost() = default;

    // The node the layers hang from (the scrolled world).
    virtual kite::KTNode* getBgParent() = 0;
    // The layers in build order.
    virtual std::vector<MapBgNode*>& getBgLayers() = 0;
    // The camera's current view origin.
    virtual kite::KTPoint getBgViewOrigin() = 0;
    // The node that runs the theme change's timed sequence (the map itself).
    virtual kite::KTNode* getBgActionNode() = 0;
    // The theme change's fade-in began: the change is over (the map clears isThemeChanging).
    virtual void onThemeChangeEnded() {}
};

// Building, switching and fading the layers of the map's themes.
class MapBgTheme : public kite::KTObject {
public:
    // Builds the layers of a map type (the road layer only when withRoad), in table order, into
    // the host's parent and layer list; records the map type as the current run's.
    static void addLayers(MapBgHost& host, int mapType, bool withRoad);
    // The first layer of a kind, or null.
    static MapBgNode* findLayer(const std::vector<MapBgNode*>& layers, int kind);

    // Swaps the layers of the current theme for those of mapType over twice fadeTime: fade-out,
    // wait, switch, fade-in (runs on the host's action node). -1 only records the change. The
    // map marks the change under way before calling and clears it in onThemeChangeEnded.
    static void changeTheme(MapBgHost& host, int mapType, float fadeTime);
    // The switch alone: the road layer's rows are rebuilt for mapType, the other layers
    // replaced, the music changed (kept when leaving theme 3).
    static void switchLayers(MapBgHost& host, int mapType);

    // The milestone: scenery out over 0.2 s, the special layer in over 0.5 s and shown.
    static void showSpecialLayer(const std::vector<MapBgNode*>& layers);
    // After the bonus phase: scenery in over 0.3 s, the special layer out over 0.5 s and hidden.
    static void hideSpecialLayer(const std::vector<MapBgNode*>& layers);
    // The ordinary scenery (kinds other than 1 and 2) at an opacity at once.
    static void setSceneryOpacity(const std::vector<MapBgNode*>& layers, unsigned char opacity);

private:
    explicit MapBgTheme(MapBgHost* host, int mapType, float fadeTime);
    void fadeOut();
    void doSwitch();
    void fadeIn();

    MapBgHost* m_host;
    int m_mapType;
    float m_fadeTime;
};
