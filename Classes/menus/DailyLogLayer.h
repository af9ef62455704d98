#pragma once

#include "Classes/data/DailyLogManager.h"
#include "Classes/toolkit/DialogLayer.h"

namespace kite {
class KTMenuItemImage;
class KTObject;
class KTSprite;
} // namespace kite

// The daily log-in reward: seven day cells, a mark on the due day and one button that collects
// it and closes the dialog.
class DailyLogLayer : public DialogLayer {
public:
    static DailyLogLayer* create(DailyLogType logType);

    bool init() override;
    void onAcquire(kite::KTObject* sender);

    DailyLogType getLogType() const { return logType; }
    kite::KTSprite* getDailyBg() const { return dailyBg; }
    kite::KTSprite* getDueMark() const { return m_dueMark; }
    kite::KTMenuItemImage* getAcquireItem() const { return m_acquireItem; }

private:
    explicit DailyLogLayer(DailyLogType type);

    DailyLogType logType;
    kite::KTSprite* dailyBg = nullptr;
    kite::KTSprite* m_dueMark = nullptr;
    kite::KTMenuItemImage* m_acquireItem = nullptr;
    bool m_acquired = false;
};
