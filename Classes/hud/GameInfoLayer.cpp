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
    GameTools* tools = GameTools::getInstance();
    rootNode = KTNode::create();
    rootNode->setContentSize(tools->designSize);
    rootNode->setAnchorPoint(KTPoint(0.5f, 0.5f));
    rootNode->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    addChild(rootNode);
    tools->setFitScale(rootNode);
    return true;
}
