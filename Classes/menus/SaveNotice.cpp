#include "Classes/menus/SaveNotice.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "kite/base/KTObject.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

// Above the screen's own dialogs, as the other notices.
constexpr int kNoticeZOrder = 100;

class NoticeTicker : public KTObject {
public:
    void update(float) override { SaveNotice::showIfDue(); }
};

} // namespace

void SaveNotice::install() {
    // Never released: the scheduler of every director may hold it.
    static NoticeTicker* ticker = new NoticeTicker();
    KTDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(ticker, 0, false);
}

bool SaveNotice::showIfDue() {
    // Asked without opening the save or making the data centre: nothing is due before both exist.
    if (!SaveDatabase::isWriteFailureNoticeDue()) {
        return false;
    }
    DataCenter* dc = DataCenter::getInstance();
    KTNode* screen = popup::screenNode(dc->getMainMenuLayer());
    if (!screen) {
        screen = popup::screenNode(dc->getReadyLayer());
    }
    if (!screen) {
        return false;
    }
    TipLayer* tip = TipLayer::create(TipKind_Message, true, 1, "tip_string_savefailed");
    if (!tip) {
        return false;
    }
    screen->addChild(tip, kNoticeZOrder);
    SaveDatabase::takeWriteFailureNotice();
    return true;
}
