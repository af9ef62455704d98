/*
 * Answers the tutorial questions built on the installable ones: whether the basic lessons are
 * done, from the running tutorial or the saved setting, and which item kinds may appear.
 */
#include "Classes/run/RunTutorial.h"

#include "kite/support/KTUserDefault.h"

namespace {
// The user setting the tutorial writes once the basic lessons are done.
constexpr int kLessonsDone = 99;
} // namespace

bool RunTutorial::lessonsSaved() {
    return kite::KTUserDefault::sharedUserDefault()->getIntegerForKey("isStart", 0) == kLessonsDone;
}

bool RunTutorial::lessonsDone() {
    return getTeachOver() != 0 || lessonsSaved();
}

bool RunTutorial::letsItemThrough(int itemType) {
    if (getTeachOver() != 0) {
        return true;
    }
    // Item kinds 2 to 6 pass only while their matching switch is on; any other kind always passes.
    switch (itemType) {
        case 2:
            return getIsLifeOn();
        case 3:
            return getIsMagnetOn();
        case 4:
            return getIsClothesOn();
        case 5:
            return getIsShieldOn();
        case 6:
            return getIsBottleOn();
        default:
            return true;
    }
}
