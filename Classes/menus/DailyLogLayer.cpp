/*
 * Builds the daily reward dialog. init grows the board from nothing and places one icon and amount
 * label for each day record at fixed cells. It then marks the due day and adds the collect button.
 * onAcquire grants today's reward once, then shrinks the board and removes the dialog when the
 * shrink ends.
 */
#include "Classes/menus/DailyLogLayer.h"

#include "Classes/menus/PopupSupport.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTLog.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

const char* const kFolder = "images/Scene/DailyLog/";

// Where one day's icon sits on the board, its scale, and how its amount label is anchored and
// offset from that icon.
struct DayCell {
    KTPoint icon;
    float scale;
    KTPoint labelAnchor;
    KTPoint labelOffset;
};

// The upper row holds days 0-3, the lower row days 4-6; the last two show their amounts below
// and right of the icon.
const DayCell kCells[DailyLogManager::kSeriesDays] = {
    {KTPoint(246, 267), 1.0f, KTPoint(0.5f, 0.5f), KTPoint(0, -10)},
    {KTPoint(339, 267), 1.0f, KTPoint(0.5f, 0.5f), KTPoint(0, -10)},
    {KTPoint(436, 267), 1.0f, KTPoint(0.5f, 0.5f), KTPoint(0, -10)},
    {KTPoint(535, 267), 1.0f, KTPoint(0.5f, 0.5f), KTPoint(0, -10)},
    {KTPoint(280, 156), 1.0f, KTPoint(0.5f, 0.5f), KTPoint(0, -10)},
    {KTPoint(376, 162), 0.8f, KTPoint(1, 0), KTPoint(24, -22)},
    {KTPoint(488, 162), 1.0f, KTPoint(1, 0), KTPoint(33, -36)},
};

} // namespace

DailyLogLayer* DailyLogLayer::create(DailyLogType logType) {
    auto* layer = new DailyLogLayer(logType);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // Only a layer whose init succeeded is autoreleased; a failed one is deleted here and null is
    // returned.
    layer->autorelease();
    return layer;
}

DailyLogLayer::DailyLogLayer(DailyLogType type) : DialogLayer(true), logType(type) {}

bool DailyLogLayer::init() {
    if (!DialogLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root);
    dailyBg = popup::sprite(kFolder, "dailylog_bg.png");
    dailyBg->setPosition(KTPoint(400, 240));
    root->addChild(dailyBg);
    // Starting at scale 0 lets the 0.5 s back-out ease grow the board from a point, with a slight
    // overshoot before it settles at 1.
    dailyBg->setScale(0.0f);
    dailyBg->runAction(KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)));

    // A table of other than seven days shows the days it has; the missing cells stay empty.
    DailyLogManager* log = DailyLogManager::getInstance();
    if (log->getDays().size() != DailyLogManager::kSeriesDays) {
        KTLog("daily log: %d day records, the board shows those it has",
              static_cast<int>(log->getDays().size()));
    }
    for (int k = 0; k < DailyLogManager::kSeriesDays; ++k) {
        // getDay gives null for a day the table lacks, so that cell is skipped.
        const DailyLogDomain* day = log->getDay(k);
        if (!day) {
            continue;
        }
        const DayCell& cell = kCells[k];
        KTSprite* icon = KTSprite::create(day->image.c_str());
        icon->setPosition(cell.icon);
        icon->setScale(cell.scale);
        dailyBg->addChild(icon);
        KTLabelAtlas* amount =
            popup::numberLabel(day->rewardAmount, "images/Number/", "num_dailylog.png", 14, 16);
        amount->setAnchorPoint(cell.labelAnchor);
        // The label sits at the icon plus the cell's offset. Day 5 gives (376+24, 162-22) = (400,
        // 140), and with anchor (1, 0) the label's bottom-right corner is at that point.
        amount->setPosition(cell.icon + cell.labelOffset);
        dailyBg->addChild(amount);
    }
    // The range check keeps kCells indexed in bounds, so any other log type shows no due mark. The
    // mark on the last day is drawn at 1.6.
    if (logType >= 0 && logType < DailyLogManager::kSeriesDays) {
        m_dueMark = popup::sprite(kFolder, "dailylog_chooseIcon.png");
        m_dueMark->setPosition(kCells[logType].icon);
        m_dueMark->setScale(logType == DailyLogManager::kSeriesDays - 1 ? 1.6f : 1.0f);
        dailyBg->addChild(m_dueMark);
    }
    m_acquireItem =
        popup::imageButton(kFolder, "dailylog_btn_acquire_up.png", "dailylog_btn_acquire_down.png",
                           this, menu_selector(DailyLogLayer::onAcquire));
    m_acquireItem->setPosition(KTPoint(dailyBg->getContentSize().width * 0.5f, 74));
    // With the menu at the origin, the item's position reads in board coordinates: centred across
    // the board and 74 up.
    KTMenu* menu = KTMenu::create(m_acquireItem, nullptr);
    menu->setPosition(KTPoint(0, 0));
    dailyBg->addChild(menu);
    return true;
}

void DailyLogLayer::onAcquire(KTObject*) {
    // One collection per dialog: presses while the board shrinks do nothing.
    if (m_acquired) {
        return;
    }
    m_acquired = true;
    m_acquireItem->setEnabled(false);
    popup::playClick();
    // The reward is granted at once, but the dialog goes only after the shrink, through the
    // callback that ends the sequence.
    DailyLogManager::getInstance()->acquireTodayReward();
    dailyBg->runAction(KTSequence::create(
        KTEaseBackIn::create(KTScaleTo::create(0.5f, 0.0f)),
        KTCallFunc::create(this, callfunc_selector(DailyLogLayer::removeFromParent)), nullptr));
}
