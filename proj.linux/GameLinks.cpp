#include "proj.linux/GameLinks.h"

#include "Classes/data/ScreenHooks.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/HudInstall.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/run/TeachFlowManager.h"

namespace {

// The menu screens the in-run screens open: the ready screen and the popup.
class MenuScreenLinks : public MenuScreens {
public:
    kite::KTScene* createReadyScene() override { return ReadyLayer::scene(); }
    kite::KTNode* createTipLayer(int kind, bool swallow, int number,
                                 const std::string& text) override {
        return TipLayer::create(kind, swallow, number, text);
    }
};

} // namespace

void installGameLinks() {
    installHud();
    // The tutorial answers the run from the start; its rows come back with the save's read.
    TeachFlowManager::registerRowReader();
    TeachFlowManager::getInstance();
    ScreenLinks::setCutSceneCreator(&CGLayer::scene);
    static MenuScreenLinks menuScreens;
    MenuScreens::set(&menuScreens);
}
