#pragma once

#include <string>

#include "Classes/data/WalletListener.h"
#include "Classes/menus/ReadyHero.h"
#include "kite/base/KTGeometry.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
class KTLabelTTF;
class KTMenuItemImage;
class KTScene;
class KTSprite;
namespace extension {
class KTArmature;
class KTScale9Sprite;
} // namespace extension
} // namespace kite

class PromoteLayer;
class TopNode;

// The screen between the main menu and a run: the hero in a three-slot carousel, the current
// task, the start button, the top bar, the upgrade view and, one screen to the left, the boost
// view. Other code talks to it by posting refresh types; the messages are handled next frame.
class ReadyLayer : public kite::KTLayer, public WalletListener, public ReadyHero {
public:
    ReadyLayer();
    ~ReadyLayer() override;

    static kite::KTScene* scene();
    bool init() override;

    // Refresh types 0 and 2-7 become messages 45 and 47-52; any other type posts nothing.
    static void postMessage(int refreshType);
    // The current task's text as the task panel shows it: fitted into the panel above the
    // label's foot, beside the heading.
    static kite::KTLabelTTF* createTaskLabel(const std::string& text);
    void handleMessages(float dt);

    void onTopBack(kite::KTObject* sender);
    void keyBackClicked() override;
    void onLeft(kite::KTObject* sender);
    void onRight(kite::KTObject* sender);
    void onStartGame(kite::KTObject* sender);

    void moveToRole(int index);
    void movePanel(int panel, const kite::KTPoint& target);
    void startIdleAnimation();
    void playIdleAnimation();
    void playEnterEffect();
    void hideReadyView();

    bool showNoCoinTip() override;
    // Dresses the hero in the clothes of a type and replays its "ready03".
    bool dress(ClothType type) override;

    kite::extension::KTArmature* getHero() const { return hero; }
    kite::KTMenuItemImage* getStartItem() const { return startItem; }
    kite::KTNode* getContentNode() const { return contentNode; }
    kite::KTNode* getUpdateView() const { return updateView; }
    PromoteLayer* getPromoteView() const { return promoteView; }
    TopNode* getTopBar() const { return topBar; }
    kite::KTArray* getRolePanels() const { return rolePanels; }
    int getRoleIndex() const { return roleIndex; }
    kite::KTMenuItemImage* getLeftItem() const { return leftItem; }
    kite::KTMenuItemImage* getRightItem() const { return rightItem; }
    kite::extension::KTScale9Sprite* getTaskPanel() const { return taskPanel; }
    kite::KTSprite* getStartIcon() const { return startIcon; }
    bool getIsPromoteShown() const { return isPromoteShown; }

private:
    // Leaves for the main menu, once.
    void backToMainMenu();
    void swapViews();
    void addSubScreen(kite::KTNode* screen, int tag);

    kite::extension::KTArmature* hero = nullptr;
    kite::KTMenuItemImage* startItem = nullptr;
    kite::KTNode* contentNode = nullptr;
    kite::KTNode* updateView = nullptr;
    PromoteLayer* promoteView = nullptr;
    TopNode* topBar = nullptr;
    kite::KTArray* rolePanels = nullptr;
    int roleIndex = -1;
    kite::KTPoint slotPositions[3];
    kite::KTMenuItemImage* leftItem = nullptr;
    kite::KTMenuItemImage* rightItem = nullptr;
    kite::extension::KTScale9Sprite* taskPanel = nullptr;
    kite::KTSprite* startIcon = nullptr;
    bool isPromoteShown = false;
    bool m_isLeaving = false;
};
