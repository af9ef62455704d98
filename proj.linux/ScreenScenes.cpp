#include "proj.linux/ScreenScenes.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/PackageLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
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

// Stands beside a screen opened from the command line. Such a screen has no screen under it to
// go back to: when it closes itself (its back or close button) or the back key is pressed, the
// game goes on to its main menu through the opening, which loads what the menus need.
class NamedScreenExit : public KTLayer {
public:
    static NamedScreenExit* create(KTNode* screen) {
        NamedScreenExit* layer = ktCreate<NamedScreenExit>();
        if (layer) {
            layer->watch(screen);
        }
        return layer;
    }
    ~NamedScreenExit() override {
        if (m_screen) {
            m_screen->release();
        }
    }

    bool init() override {
        if (!KTLayer::init()) {
            return false;
        }
        setKeypadEnabled(true);
        return true;
    }

    void keyBackClicked() override {
        // Not while the store has a purchase in hand: the screen that asked waits for the answer.
        if (!TipLayer::isPurchaseWaiting()) {
            toMainMenu();
        }
    }

private:
    void watch(KTNode* screen) {
        // Held, so that a screen gone is told by its parent and never by a freed address.
        m_screen = screen;
        m_screen->retain();
        schedule(schedule_selector(NamedScreenExit::checkClosed));
    }

    void checkClosed(float) {
        if (!m_screen->getParent()) {
            toMainMenu();
        }
    }

    void toMainMenu() {
        if (m_leaving) {
            return;
        }
        m_leaving = true;
        unschedule(schedule_selector(NamedScreenExit::checkClosed));
        KTDirector::sharedDirector()->replaceScene(OpenGameLayer::scene());
    }

    KTNode* m_screen = nullptr;
    bool m_leaving = false;
};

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
    if (NamedScreenExit* exitLayer = NamedScreenExit::create(layer)) {
        scene->addChild(exitLayer, -1);
    }
    return scene;
}
