#include "proj.linux/ScreenScenes.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/menus/PackageLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

struct NamedScreen {
    const char* name;
    KTLayer* (*create)();
};

KTLayer* shopScreen() {
    // Nothing else on screen to dress: the shop pops up with its close button.
    DataCenter::getInstance()->setShopMode(0);
    return ShopLayer::create();
}

KTLayer* packageScreen() {
    return PackageLayer::create();
}

constexpr NamedScreen kScreens[] = {
    {"shop", shopScreen},
    {"packages", packageScreen},
};

const NamedScreen* find(const std::string& name) {
    for (const NamedScreen& screen : kScreens) {
        if (name == screen.name) {
            return &screen;
        }
    }
    return nullptr;
}

} // namespace

bool isNamedScreen(const std::string& name) {
    return find(name) != nullptr;
}

std::string namedScreenList() {
    std::string list;
    for (const NamedScreen& screen : kScreens) {
        list += (list.empty() ? "" : ", ") + std::string(screen.name);
    }
    return list;
}

KTScene* createNamedScreen(const std::string& name) {
    const NamedScreen* screen = find(name);
    if (!screen) {
        return nullptr;
    }
    DataStartup::readSaveData();
    DataStartup::createManagers();
    KTLayer* layer = screen->create();
    if (!layer) {
        return nullptr;
    }
    KTScene* scene = KTScene::create();
    // These screens open over another one: the ready screen's backdrop stands in for it.
    const std::string backdrop =
        ResourceUtil::getInstance()->getImagePath("images/Scene/Ready/", "ready_bg_down.png");
    if (KTSprite* back = KTSprite::create(backdrop.c_str())) {
        const KTSize win = GameTools::getInstance()->winSize;
        back->setPosition(KTPoint(win.width / 2, win.height / 2));
        GameTools::getInstance()->setFillScale(back);
        scene->addChild(back, -1);
    }
    scene->addChild(layer);
    return scene;
}
