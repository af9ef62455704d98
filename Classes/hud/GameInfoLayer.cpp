#include "Classes/hud/GameInfoLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTCreator.h"

using namespace kite;

GameInfoLayer* GameInfoLayer::create() {
    return ktCreate<GameInfoLayer>();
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
