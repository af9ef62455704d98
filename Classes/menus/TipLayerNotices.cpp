// The panel notices of the popup: award lists, shortage notices and plain messages.
#include <algorithm>

#include "Classes/data/DataCenter.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// Folder shared by the award pictures, the multiply sign, its digits and the shortage panel's
// close button.
const char* const kSeckillFolder = "images/Scene/Tip/SeckillBuy/";
// A message's panel is at least 200 x 100 and keeps this much of its frame around the text; a
// text wider than the screen's room wraps.
constexpr float kMessageMarginX = 30;
constexpr float kMessageMarginY = 32;
// A one-line text wider than this is laid out again, wrapped at this width. For example, a
// 700-wide line wraps at 600, and the panel becomes 660 wide.
constexpr float kMessageMaxWidth = 600;
const char* const kCommonFolder = "images/Common/";

// One picture of a gift package: where it is loaded from, its x in the panel and its scale. Its y
// is fixed by buildAwardList.
struct AwardIcon {
    const char* folder;
    const char* image;
    float x;
    float scale;
};

// A count shown as a multiply sign at x with a number label inside it. labelX is the label's
// centre in the sign's own coordinates.
struct AwardSign {
    int value;
    float x;
    float labelX;
};

// The gift packages' contents as they are granted (package 0, then package 1).
const AwardIcon kAwardIcons[2][4] = {
    {{kSeckillFolder, "award_charge.png", 64, 1.0f},
     {kSeckillFolder, "award_redheart.png", 144, 1.0f},
     {"images/Scene/MainGame/top/", "coin.png", 224, 1.0f},
     {"images/Scene/Shop/", "clothes_lj.png", 304, 0.8f}},
    {{kSeckillFolder, "award_charge.png", 64, 1.0f},
     {kSeckillFolder, "award_morecoin.png", 144, 1.0f},
     {kSeckillFolder, "award_redheart.png", 224, 1.0f},
     {"images/Scene/MainGame/top/", "coin.png", 304, 1.0f}},
};
// Rows use the same package index as kAwardIcons. The longer numbers, 10000 and 3000, get a larger
// labelX, so their centred digits start further right of the sign.
const AwardSign kAwardSigns[2][4] = {
    {{10, 54, 25}, {10, 134, 25}, {10000, 190, 42}, {1, 288, 25}},
    {{1, 54, 25}, {1, 134, 25}, {1, 190, 25}, {3000, 288, 37}},
};

// The position is set before the child is added; z defaults to 0, under children given a higher z.
void addAt(KTNode* parent, KTNode* child, float x, float y, int z = 0) {
    child->setPosition(KTPoint(x, y));
    parent->addChild(child, z);
}

// A button whose picture is an icon on a plain button image.
KTMenuItemImage* iconButton(const char* image, const char* icon, KTObject* target,
                            SEL_MenuHandler handler) {
    // The icon is centred on the button's content size, so it follows whatever size the button
    // image has.
    KTMenuItemImage* item = popup::imageButton(kCommonFolder, image, image, target, handler);
    KTSprite* sprite = popup::sprite(kCommonFolder, icon);
    sprite->setPosition(
        KTPoint(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f));
    item->addChild(sprite);
    return item;
}

} // namespace

// package selects a row of both award tables, so it must be 0 or 1. Each icon sits at y 59 and
// each sign at y 24, with x taken from the table.
void TipLayer::buildAwardList(int package) {
    panel->setPreferredSize(KTSize(371, 117));
    // The size is read back after setPreferredSize, so the title and icons are placed against the
    // panel's actual size.
    KTSize size = panel->getContentSize();
    // The title is centred on the panel's top edge.
    addAt(panel, popup::sprite("images/Scene/Active/", "lottery_result_title.png"),
          size.width * 0.5f, size.height);
    for (const AwardIcon& icon : kAwardIcons[package]) {
        KTSprite* sprite = popup::sprite(icon.folder, icon.image);
        sprite->setScale(icon.scale);
        addAt(panel, sprite, icon.x, 59);
    }
    for (const AwardSign& sign : kAwardSigns[package]) {
        KTSprite* times = popup::sprite(kSeckillFolder, "seckill_multiply.png");
        KTLabelAtlas* label =
            popup::numberLabel(sign.value, kSeckillFolder, "seckill_num_prop.png", 11, 20);
        label->setAnchorPoint(KTPoint(0.5f, 0.5f));
        label->setPosition(KTPoint(sign.labelX, 10));
        times->addChild(label);
        addAt(panel, times, sign.x, 24);
    }
    // Only an animated popup dismisses itself, two seconds after it is built.
    if (popAnimated) {
        popOutAfter(2.0f);
    }
}

// noTicket picks both the text and the layout. With no ticket there are two buttons, buy at x 85
// and open at x 317; otherwise the buy button is centred alone.
void TipLayer::buildShortage(bool noTicket) {
    panel->setPreferredSize(KTSize(405, 154));
    KTSize size = panel->getContentSize();
    std::string text =
        DataCenter::getInstance()->getText(noTicket ? "tip_string_noticket" : "tip_string_nocoin");
    // A 325 wrap width in the 405-wide panel leaves 40 on each side.
    KTLabelTTF* label = KTLabelTTF::create(text.c_str(), "Arial", 20, KTSize(325, 0), 1);
    label->setColor(ktc3(255, 255, 255));
    label->setAnchorPoint(KTPoint(0.5f, 0.5f));
    // At z 2 the text is above the menu, which is added at the default z 0.
    addAt(panel, label, size.width * 0.5f, 88, 2);

    KTMenuItemImage* close =
        popup::imageButton(kSeckillFolder, "seckill_btn_close_up.png", "seckill_btn_close_down.png",
                           this, menu_selector(TipLayer::onClose));
    // The close button sits 13 in from the panel's top-right corner.
    close->setPosition(KTPoint(size.width - 13, size.height - 13));
    KTMenuItemImage* buy = iconButton("btn_lightorange_up.png", "btnIcon_orange_buynow.png", this,
                                      menu_selector(TipLayer::onBuy));
    buy->setPosition(noTicket ? KTPoint(85, 29) : KTPoint(size.width * 0.5f, 29));
    // The nullptr ends the item list. The open button is added afterwards, and only in the
    // no-ticket layout.
    KTMenu* menu = KTMenu::create(close, buy, nullptr);
    if (noTicket) {
        KTMenuItemImage* open = iconButton("btn_lightgreen_up.png", "btnIcon_green_opennow.png",
                                           this, menu_selector(TipLayer::onOpenActivities));
        open->setPosition(KTPoint(317, 29));
        menu->addChild(open);
    }
    // With the menu at the origin, the item positions above are panel coordinates.
    menu->setPosition(KTPoint(0, 0));
    panel->addChild(menu);
}

void TipLayer::buildMessage() {
    // The text is shown as it stands, never used as a format.
    std::string text = DataCenter::getInstance()->getText(getTipText());
    KTLabelTTF* label = KTLabelTTF::create(text.c_str(), "Arial", 30);
    // The label is first made unwrapped to measure its natural width, and is only made again when
    // that width exceeds the limit.
    if (label->getContentSize().width > kMessageMaxWidth) {
        label = KTLabelTTF::create(text.c_str(), "Arial", 30, KTSize(kMessageMaxWidth, 0), 1);
    }
    // The panel holds its text: a long message widens it rather than running over its edges.
    const KTSize textSize = label->getContentSize();
    // For example, a 100 x 36 text gives 160 x 100, which becomes 200 x 100 after the minimums. A
    // 600 x 80 wrapped text gives 660 x 144.
    panel->setPreferredSize(KTSize(std::max(200.0f, textSize.width + 2 * kMessageMarginX),
                                   std::max(100.0f, textSize.height + 2 * kMessageMarginY)));
    KTSize size = panel->getContentSize();
    label->setColor(ktc3(255, 255, 255));
    label->setAnchorPoint(KTPoint(0.5f, 0.5f));
    addAt(panel, label, size.width * 0.5f, size.height * 0.5f, 2);
    if (popAnimated) {
        popOutAfter(2.0f);
    }
}
