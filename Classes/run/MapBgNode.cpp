#include "Classes/run/MapBgNode.h"

#include "Classes/run/DeckSprite.h"
#include "kite/base/KTCreator.h"

const std::vector<std::string>& mapBgPeoplePictures() {
    static const std::vector<std::string> names = {
        "0_p1.png",  "0_p2.png",  "0_p3.png",        "0_p4.png", "0_p5.png",
        "0_p6.png",  "0_p7.png",  "0_p8.png",        "0_p9.png", "0_p10.png",
        "0_p11.png", "0_p12.png", "0_appledance.png"};
    return names;
}

MapBgDomain::~MapBgDomain() = default;
MapDeckDomain::~MapDeckDomain() = default;

MapBgNode::~MapBgNode() = default;

MapBgNode* MapBgNode::create(const kite::KTSize& size, MapImageInfo* info,
                             const kite::KTPoint& viewOrigin) {
    return kite::ktCreateWith<MapBgNode>(
        [&](MapBgNode* n) { return n->initWithInfo(size, info, viewOrigin); });
}

bool MapBgNode::initWithInfo(const kite::KTSize& size, MapImageInfo* info,
                             const kite::KTPoint& viewOrigin) {
    (void)viewOrigin;
    if (!info || !init())
        return false;
    m_info = info;
    layerSize = size;
    setContentSize(size);
    return true;
}

void MapBgNode::buildStrip(MapImageInfo*, const kite::KTPoint&) {}
void MapBgNode::deleteStrip() {}
void MapBgNode::buildDeckRows(MapImageInfo*, const kite::KTPoint&) {}
void MapBgNode::deleteDeckRows() {}
void MapBgNode::updateWithCamera(const kite::KTPoint&, float) {}
void MapBgNode::animateScenery(DeckSprite*, MapDeckDomain*) {}
void MapBgNode::fadeTo(float, unsigned char, bool) {}
void MapBgNode::setOpacityNow(unsigned char, bool) {}

MapImageInfo* MapBgNode::getInfo() const {
    return m_info;
}

int MapBgNode::getKind() const {
    return -1;
}

void MapBgTheme::addLayers(MapBgHost&, int, bool) {}

MapBgNode* MapBgTheme::findLayer(const std::vector<MapBgNode*>& layers, int kind) {
    for (MapBgNode* layer : layers)
        if (layer->getKind() == kind)
            return layer;
    return nullptr;
}

void MapBgTheme::changeTheme(MapBgHost&, int, float) {}
void MapBgTheme::switchLayers(MapBgHost&, int) {}
void MapBgTheme::showSpecialLayer(const std::vector<MapBgNode*>&) {}
void MapBgTheme::hideSpecialLayer(const std::vector<MapBgNode*>&) {}
void MapBgTheme::setSceneryOpacity(const std::vector<MapBgNode*>&, unsigned char) {}
