/*
 * Builds a gift-package panel that grows in on the design root. It lays out one row per entry of
 * the package table, each with an icon, a localized description and a price button, and sells each
 * package through the platform store. A buy click turns the button's tag back into a package
 * index, starts payment for that package's product and shows the wait box. A per-frame check,
 * scheduled in init, waits for DataCenter to report a paid package product and hands it over. The
 * back button shrinks the board, removes the layer 0.3 s later and, when a ready screen is
 * registered, posts it a view-back message.
 */
#include "Classes/menus/PackageLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/EconomyHooks.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/GoodsLists.h"
#include "Classes/menus/MenuImages.h"
#include "Classes/menus/PopupSupport.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

constexpr const char* kPackageFolder = "images/Scene/Package/";
constexpr const char* kUpdateFolder = "images/Scene/Update/";

// One row of the panel: the icon image, the text key of the description, the number drawn on the
// price button, and the row's y on the board. All rows share the same x columns.
struct Package {
    const char* icon;
    const char* descriptionKey;
    // Only drawn on the button; pay() is given the product, not this number.
    int shownPrice;
    float y;
};
constexpr Package kPackages[] = {
    {"package_icon_001.png", "package_desc_000", 6, 304.0f},
    {"package_icon_002.png", "package_desc_001", 2, 244.0f},
};

using popup::sprite;

// Maps a row index to its store product: 0 gives kBigPackageProduct (8) and anything else gives
// kSmallPackageProduct (7). Callers have already limited the index to 0 or 1.
int productOf(int package) {
    return package == 0 ? PackageLayer::kBigPackageProduct : PackageLayer::kSmallPackageProduct;
}

} // namespace

PackageLayer* PackageLayer::create() {
    return ktCreate<PackageLayer>();
}

bool PackageLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root);

    board = sprite(kPackageFolder, "package_bg.png");
    board->setPosition(
        KTPoint(root->getContentSize().width * 0.5f, root->getContentSize().height * 0.5f));
    root->addChild(board);
    // Starts at zero scale so the ease-back action grows it to full size over 0.5 s, with a slight
    // overshoot.
    board->setScale(0.0f);
    board->runAction(KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)));

    KTMenu* menu = KTMenu::create();
    // The loop runs over the two entries of kPackages. The tags 2000 and 2001 set below are what
    // onBuyClicked decodes.
    for (int p = 0; p < 2; ++p) {
        const Package& package = kPackages[p];
        KTSprite* iconBackground = sprite(kUpdateFolder, "update_iconBg.png");
        iconBackground->setPosition(KTPoint(213.0f, package.y));
        board->addChild(iconBackground);
        KTSprite* icon = sprite(kPackageFolder, package.icon);
        icon->setPosition(KTPoint(iconBackground->getContentSize().width * 0.5f,
                                  iconBackground->getContentSize().height * 0.5f));
        iconBackground->addChild(icon);

        const std::string text = DataCenter::getInstance()->getText(package.descriptionKey);
        KTLabelTTF* description =
            KTLabelTTF::create(text.c_str(), "Arial", 15, KTSize(250.0f, 0.0f), 1);
        description->setColor(ktc3(255, 255, 255));
        description->setAnchorPoint(KTPoint(0.0f, 0.0f));
        // Anchored at its bottom-left corner, 12 units below the row centre, with the 250-unit
        // width given to the label.
        description->setPosition(KTPoint(260.0f, package.y - 12.0f));
        board->addChild(description, 2);

        KTMenuItemLabel* buy =
            KTMenuItemLabel::create(sprite(kUpdateFolder, "update_btn_RMBbuy_up.png"), this,
                                    menu_selector(PackageLayer::onBuyClicked));
        buy->setPosition(KTPoint(557.0f, package.y + 3.0f));
        // Tag 2000 + row index is the only link from the clicked button back to its package.
        buy->setTag(2000 + p);
        std::string map = menuImage("images/Scene/MainGame/top/", "metreNum.png");
        KTLabelAtlas* price =
            KTLabelAtlas::create(toString(package.shownPrice).c_str(), map.c_str(), 25, 32, '0');
        price->setScale(0.4f);
        price->setAnchorPoint(KTPoint(0.0f, 0.5f));
        price->setPosition(KTPoint(35.0f, 22.0f));
        buy->addChild(price);
        menu->addChild(buy);
    }
    menu->setPosition(KTPoint(0.0f, 0.0f));
    board->addChild(menu);

    KTMenuItemLabel* back =
        KTMenuItemLabel::create(sprite("images/Common/", "btn_back_up.png"), this,
                                menu_selector(PackageLayer::onBackClicked));
    back->setPosition(KTPoint(40.0f, 446.0f));
    KTMenu* backMenu = KTMenu::create(back, nullptr);
    backMenu->setPosition(KTPoint(0.0f, 0.0f));
    root->addChild(backMenu);

    // Runs checkPurchase every frame for as long as the layer stays scheduled.
    schedule(schedule_selector(PackageLayer::checkPurchase));
    return true;
}

void PackageLayer::onBuyClicked(KTObject* sender) {
    popup::playClick();
    auto* item = dynamic_cast<KTNode*>(sender);
    // A sender that is not a node, or a tag outside 2000-2001, gives an index the next check
    // rejects, so no payment starts.
    const int package = item ? item->getTag() - 2000 : -1;
    if (package != 0 && package != 1) {
        return;
    }
    // A package is paid in the store like any goods; the per-frame check hands it over.
    PlatformFacade::getInstance()->pay(productOf(package));
    ShopScreens::get()->showPurchaseWait(this);
}

void PackageLayer::checkPurchase(float) {
    DataCenter* dc = DataCenter::getInstance();
    // DataCenter holds the outcome of the last payment, and the product index says which goods it
    // was for.
    const int product = dc->getPayProductIndex();
    // Payments for other products are left alone for whichever screen sold them.
    if (!dc->getIsPaySucceed() ||
        (product != kBigPackageProduct && product != kSmallPackageProduct)) {
        return;
    }
    // Only a purchase the store recorded is handed over, once.
    PurchaseLedger::handOver(product);
    // Clearing the index makes the next frame's check fail, so the same payment is not handed over
    // twice even though the success flag stays set.
    dc->setPayProductIndex(-1);
}

void PackageLayer::onBackClicked(KTObject* sender) {
    popup::pressed(sender);
    // close() only starts actions, so the layer stays in the tree for another 0.3 s.
    close();
    if (DataCenter::getInstance()->getReadyLayer()) {
        // The ready screen brings its view back.
        popup::postReadyMessage(0);
    }
}

void PackageLayer::close() {
    // The board shrinks over 0.3 s while the layer waits the same 0.3 s before removing itself, so
    // the removal lands just as the board reaches zero scale.
    board->runAction(KTEaseBackIn::create(KTScaleTo::create(0.3f, 0.0f)));
    runAction(KTSequence::create(
        KTDelayTime::create(0.3f),
        KTCallFunc::create(this, callfunc_selector(KTNode::removeFromParent)), nullptr));
}
