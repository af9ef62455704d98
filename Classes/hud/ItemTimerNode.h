#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {
class KTProgressTimer;
class KTSprite;
} // namespace kite

// The round gauge of an active item: its icon in a ring that runs down over the item's time,
// popping in at the start, flashing and rocking at the end, shrinking away when stopped. It keeps
// no clock: everything runs as actions on its own nodes.
class ItemTimerNode : public kite::KTNode {
public:
    // Full image paths of the flash, the ring and the icon.
    static ItemTimerNode* create(const char* flashFile, const char* ringFile, const char* iconFile);
    ~ItemTimerNode() override;

    bool initWithFiles(const char* flashFile, const char* ringFile, const char* iconFile);
    // Pops the gauge in and runs the ring down over seconds; -1 shows a full ring that stays.
    void startTimer(float popDuration, float seconds);
    void hideTimer(float duration);
    void resetTimer();
    void onTimerEnd();
    void stopTimerActions();

    kite::KTSprite* getFlashSprite() const { return flashSprite; }
    kite::KTProgressTimer* getProgressTimer() const { return progressTimer; }
    kite::KTSprite* getIconSprite() const { return iconSprite; }

private:
    kite::KTSprite* flashSprite = nullptr;
    kite::KTProgressTimer* progressTimer = nullptr;
    kite::KTSprite* iconSprite = nullptr;
};
