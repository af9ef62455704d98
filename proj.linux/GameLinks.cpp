#include "proj.linux/GameLinks.h"

#include "Classes/data/ScreenHooks.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/HudInstall.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/SaveNotice.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/run/TeachFlowManager.h"
#include "Classes/run/TeachMaskLayer.h"
#include "Classes/run/TeachTipLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/sprites/KTSprite.h"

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

// The tutorial's mask over the guided first relive: the hole over the continue button, the
// pointing finger beside it and the tip panel in the middle of the window.
class TeachReliveGuide : public ReliveGuide {
public:
    kite::KTNode* createMask(const kite::KTPoint& holeWorld,
                             const kite::KTSize& holeSize) override {
        TeachMaskLayer* mask = TeachMaskLayer::create();
        if (!mask) {
            return nullptr;
        }
        // The mask is not on stage yet: its own space is world space.
        mask->setHolePosition(mask, holeWorld);
        mask->setHoleSize(holeSize);
        GameTools* tools = GameTools::getInstance();
        if (kite::KTNode* stencil = mask->getStencil()) {
            kite::KTSprite* finger = TeachTipLayer::createFinger();
            kite::KTPoint at = stencil->getPosition() + kite::KTPoint(30, -20);
            finger->setPosition(
                mask->convertToNodeSpace(mask->getClipper()->convertToWorldSpace(at)));
            mask->addChild(finger);
        }
        kite::KTNode* panel = TeachTipLayer::createTipPanel(11, true);
        panel->setPosition(kite::KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
        panel->setScale(tools->fitScale);
        mask->addChild(panel);
        return mask;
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
    static TeachReliveGuide reliveGuide;
    ReliveGuide::set(&reliveGuide);
    // A save that cannot be written is told on the first menu screen after the failure.
    SaveNotice::install();
}
