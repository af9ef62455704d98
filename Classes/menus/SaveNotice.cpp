#include "Classes/menus/SaveNotice.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTObject.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

// Above the screen's own dialogs, as the other notices.
constexpr int kNoticeZOrder = 100;

struct Notice {
    bool (*isDue)();
    bool (*take)();
    const char* textKey;
};

// The damaged file first: it tells what the launch began with.
const Notice kNotices[] = {
    {SaveDatabase::isDamagedSaveNoticeDue, SaveDatabase::takeDamagedSaveNotice,
     "tip_string_savedamaged"},
    {SaveDatabase::isWriteFailureNoticeDue, SaveDatabase::takeWriteFailureNotice,
     "tip_string_savefailed"},
};

// A notice still on the screen: the next one waits for it to go, so neither hides the other.
bool isNoticeShown(KTNode* screen) {
    for (unsigned i = 0; i < screen->getChildrenCount(); ++i) {
        auto* tip = dynamic_cast<TipLayer*>(screen->getChildren()->objectAtIndex(i));
        if (!tip || tip->getTipType() != TipKind_Message) {
            continue;
        }
        for (const Notice& notice : kNotices) {
            if (tip->getTipText() == notice.textKey) {
                return true;
            }
        }
    }
    return false;
}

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
    const Notice* due = nullptr;
    for (const Notice& notice : kNotices) {
        if (notice.isDue()) {
            due = &notice;
            break;
        }
    }
    if (!due) {
        return false;
    }
    DataCenter* dc = DataCenter::getInstance();
    KTNode* screen = popup::screenNode(dc->getMainMenuLayer());
    if (!screen) {
        screen = popup::screenNode(dc->getReadyLayer());
    }
    if (!screen || isNoticeShown(screen)) {
        return false;
    }
    TipLayer* tip = TipLayer::create(TipKind_Message, true, 1, due->textKey);
    if (!tip) {
        return false;
    }
    screen->addChild(tip, kNoticeZOrder);
    due->take();
    return true;
}
