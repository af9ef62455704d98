#include "Classes/hud/GameInfoLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/toolkit/GameTools.h"

using namespace kite;

GameInfoLayer* GameInfoLayer::create() {
    auto* layer = new GameInfoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameInfoLayer::GameInfoLayer() {
    DataCenter::getInstance()->setGameInfoLayer(this);
}

GameInfoLayer::~GameInfoLayer() {
    // The next run's layer is built before this one goes: clear only our own entry.
    DataCenter::forgetIfAlive(this);
}

bool GameInfoLayer::init() {
    KTLayer::init();
    rootNode = GameTools::getInstance()->addDesignRoot(this);
    return true;
}
