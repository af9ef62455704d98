/*
 * Shows a popup holding a nine-slice board with a title, two activity buttons and a back button
 * kept outside the board. A pressed button's tag names the activity. Only tag 0 acts: it opens a
 * PackageLotteryLayer on this layer and flies the board and the back button up by one window
 * height. showBoard moves them back down by the same amount. Back flies the board away, removes
 * the layer when that move ends, and may call popup::postReadyMessage.
 */
#include "Classes/menus/ActiveLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/menus/PackageLotteryLayer.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTSequence.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

const char* const kFolder = "images/Scene/Active/";
constexpr int kLotteryActivity = 0;

// Read on each call, so every move uses the current window height.
float windowHeight() {
    return GameTools::getInstance()->winSize.height;
}

// Up and out of view, with a doubled back-in ease.
KTActionInterval* flyUp() {
    // The back-in ease is applied twice. The relative move leaves the node exactly one window
    // height above where it started.
    return KTEaseBackIn::create(
        KTEaseBackIn::create(KTMoveBy::create(0.3f, KTPoint(0, windowHeight()))));
}

} // namespace

bool ActiveLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root);
    std::string nine =
        ResourceUtil::getInstance()->getImagePath("images/Common/", "leafBoard_nineSprite.png");
    // The rect (43,38,5,1) marks the stretchable part of the nine-slice image, which is then
    // stretched to 497×255.
    board = KTScale9Sprite::create(KTRect(43, 38, 5, 1), nine.c_str());
    board->setPreferredSize(KTSize(497, 255));
    board->setAnchorPoint(KTPoint(0.5f, 0.5f));
    board->setPosition(
        KTPoint(root->getContentSize().width * 0.5f, root->getContentSize().height * 0.5f));
    root->addChild(board);
    KTSize size = board->getContentSize();
    KTSprite* title = popup::sprite(kFolder, "active_title.png");
    title->setPosition(KTPoint(size.width * 0.5f, size.height * 0.94f));
    board->addChild(title);

    KTMenuItemLabel* lottery =
        KTMenuItemLabel::create(popup::sprite(kFolder, "active_001.png"), this,
                                menu_selector(ActiveLayer::onActivityClicked));
    // Tags 0 and 1 are the activity numbers that onActivityClicked passes on.
    lottery->setPosition(KTPoint(138, 123));
    lottery->setTag(0);
    KTMenuItemLabel* later = KTMenuItemLabel::create(popup::sprite(kFolder, "active_002.png"), this,
                                                     menu_selector(ActiveLayer::onActivityClicked));
    later->setPosition(KTPoint(358, 123));
    later->setTag(1);
    KTMenu* activities = KTMenu::create(lottery, later, nullptr);
    activities->setPosition(KTPoint(0, 0));
    board->addChild(activities);

    // The back button lives in root, not on the board, so it is kept in a member and every move is
    // run on it separately.
    backItem = KTMenuItemLabel::create(popup::sprite("images/Common/", "btn_back_up.png"), this,
                                       menu_selector(ActiveLayer::onBackClicked));
    backItem->setPosition(KTPoint(40, 446));
    KTMenu* backMenu = KTMenu::create(backItem, nullptr);
    backMenu->setPosition(KTPoint(0, 0));
    root->addChild(backMenu);
    return true;
}

void ActiveLayer::onActivityClicked(KTObject* sender) {
    auto* item = dynamic_cast<KTNode*>(sender);
    if (!item) {
        return;
    }
    popup::pressed(item);
    openActivity(item->getTag());
}

void ActiveLayer::openActivity(int activity) {
    if (activity != kLotteryActivity) {
        return;
    }
    // The lottery is added to this layer, not to the board, so it stays in place while the board
    // flies away.
    if (PackageLotteryLayer* lottery = PackageLotteryLayer::create()) {
        addChild(lottery, 20);
    }
    board->runAction(flyUp());
    backItem->runAction(flyUp());
}

void ActiveLayer::showBoard() {
    KTPoint down(0, -windowHeight());
    // This is a single back-out ease, unlike flyUp's doubled back-in. Each call lowers by one
    // window height, so it only balances one earlier flyUp.
    board->runAction(KTEaseBackOut::create(KTMoveBy::create(0.3f, down)));
    backItem->runAction(KTEaseBackOut::create(KTMoveBy::create(0.3f, down)));
}

void ActiveLayer::onBackClicked(KTObject* sender) {
    // m_leaving is never reset, so later presses do nothing while the board flies off.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    popup::pressed(sender);
    // Only the board flies here; the layer, back button included, is removed when that move ends.
    board->runAction(KTSequence::create(
        flyUp(), KTCallFunc::create(this, callfunc_selector(ActiveLayer::removeFromParent)),
        nullptr));
    if (DataCenter::getInstance()->getReadyLayer()) {
        popup::postReadyMessage(0);
    }
}
