#include "Classes/run/TeachFlowManager.h"

#include <iterator>

#include "Classes/run/TeachMaskLayer.h"
#include "Classes/run/TeachTipLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/support/KTUserDefault.h"

using kite::KTNode;
using kite::KTPoint;

namespace {

// The item-shape lists the stretches lay.
constexpr int kShapeList1[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 100, 101, 102, 103, 104, 105, 106};
constexpr int kShapeList2[] = {100, 101, 102, 103, 104, 105, 106};
constexpr int kShapeList3[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 103};
constexpr int kList1Count = static_cast<int>(std::size(kShapeList1));
constexpr int kList2Count = static_cast<int>(std::size(kShapeList2));
constexpr int kList3Count = static_cast<int>(std::size(kShapeList3));

// Practice stretches are given in lengths of 40 units of run distance.
constexpr int kPracticeUnit = 40;
constexpr int kLessonsDone = 99;
constexpr int kTryAgainTip = 4;
constexpr int kObstacleType = 7;
// Rows of characters come in 150 beyond the view's right edge, their characters the ordinary
// 130 to 150 apart.
constexpr float kRowAhead = 150;
constexpr float kRowSpacingMin = 130;
constexpr float kRowSpacingMax = 150;
// The knock lesson's passers-by walk 3 units a step slower than their kind, so they close on the
// hero at 6 a step. Coming down on one takes the hero's and its hit boxes side by side, and its
// box swings with its stride: at 3 a step the moments of a tap that stomp it spanned 50 to 75
// units of its coming, at 6 they span 60 to 90. The bounce off the first (some 35 to 45 steps)
// then carries the hero 210 to 270 units nearer the second; 450 apart, the second is still over
// 100 units ahead when the hero lands, room for a tap of its own (130 to 150 apart, the hero came
// down right in front of it and ran into it).
constexpr float kKnockRowSpacing = 450;
constexpr float kKnockRowSlowBy = 3;
constexpr float kKnockPassBy = 200;

bool hasCase(int step) {
    return step >= kTeachStep0 && step <= kTeachStep13 && step != kTeachStep6 &&
           step != kTeachStep8;
}

} // namespace

void TeachFlowManager::updateStep(float dt) {
    if (teachStep != nextStep) {
        if (!hasCase(nextStep)) {
            // A step the machine never reaches would idle for ever with every feature off.
            kite::KTLog("tutorial: step %d is unknown, starting again at step 0", nextStep);
            nextStep = kTeachStep0;
        }
        teachStep = nextStep;
        phase = 0;
        saveStep();
    } else if (!hasCase(teachStep)) {
        kite::KTLog("tutorial: step %d is unknown, starting again at step 0", teachStep);
        teachStep = nextStep = kTeachStep0;
        phase = 0;
        saveStep();
    }
    runStep(dt);
}

void TeachFlowManager::runStep(float dt) {
    switch (teachStep) {
        case kTeachStep0:
        case kTeachStep1:
            runFirstLessons(dt);
            break;
        case kTeachStep2:
            runKnockLesson(dt);
            break;
        case kTeachStep3:
            runNpc10Lesson();
            break;
        case kTeachStep4:
            runLessonsEnd(dt);
            break;
        case kTeachStep5:
            runSpecialShapeLesson(dt);
            break;
        case kTeachStep7:
            runProgressLesson(dt);
            break;
        case kTeachStep9:
            runDuel();
            break;
        case kTeachStep10:
            runFirstFreeStretch();
            break;
        case kTeachStep11:
            runFreeStretch(dt, 250, kTeachStep5);
            break;
        case kTeachStep12:
            runEverything();
            break;
        case kTeachStep13:
            runFreeStretch(dt, 600, kTeachStep7);
            break;
        default:
            break;
    }
}

void TeachFlowManager::lessonStart() {
    TeachRunLink* run = TeachRunLink::get();
    if (!run->isStarted()) {
        return;
    }
    isFreshStart = false;
    useBeginItem = 0;
    markDistance();
    isHurtOn = false;
    run->setDistanceCounting(false);
    ++phase;
}

void TeachFlowManager::practiceStart() {
    TeachRunLink* run = TeachRunLink::get();
    if (!run->isStarted()) {
        return;
    }
    // A step resumed in a new game begins with its practice stretch; one reached in play not.
    phase = isFreshStart ? 1 : 2;
    isFreshStart = false;
    useBeginItem = 1;
    run->setDistanceCounting(true);
}

void TeachFlowManager::showDialogTip(int tip) {
    TeachRunLink* run = TeachRunLink::get();
    run->pauseGame();
    ++phase;
    KTNode* parent = run->getInfoLayer();
    if (!parent) {
        parent = run->getMapLayer();
    }
    if (!parent) {
        // Nowhere to show it: go on as if it was read.
        run->resumeGame();
        ++phase;
        return;
    }
    parent->addChild(TeachTipLayer::create(tip));
}

void TeachFlowManager::layLesson() {
    TeachRunLink* run = TeachRunLink::get();
    // An earlier lesson's marker may still be on the road (step 3's character keeps pace with
    // the hero): the new lesson's is the only one.
    for (float x = 0; run->findMarkerX(x);) {
        run->dropMarker();
    }
    switch (teachStep) {
        case kTeachStep3:
            run->placeNpcRow(1, 10, run->getViewRight() + kRowAhead, kRowSpacingMin, kRowSpacingMax,
                             0);
            break;
        case kTeachStep5:
            run->placeShapeAhead(11, -1);
            break;
        case kTeachStep7:
            run->placeShapeAhead(12, -1);
            break;
        default:
            break;
    }
}

bool TeachFlowManager::layLessonAgainIfGone() {
    TeachRunLink* run = TeachRunLink::get();
    if (run->isLessonAhead()) {
        return false;
    }
    layLesson();
    markDistance();
    return true;
}

void TeachFlowManager::setAllFeatures(bool on) {
    isNpcGroupOn = isSuperManOn = isNpc10On = isHurtOn = on;
    isClothesOn = isBottleOn = isLifeOn = isMagnetOn = isShieldOn = on;
}

bool TeachFlowManager::lastShapeGone() {
    TeachRunLink* run = TeachRunLink::get();
    const float designWidth = GameTools::getInstance()->designSize.width;
    return run->getLastShapeEndX() + designWidth < run->getViewRight() && !run->isHeroDead();
}

void TeachFlowManager::writeLessonsDone() {
    if (m_lessonsMarked) {
        return;
    }
    kite::KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", kLessonsDone);
    m_lessonsMarked = true;
}

bool TeachFlowManager::runPracticeStretch(int kind, int length) {
    if (kind < 0 || kind > 2) {
        return false;
    }
    if (practiceState == 0) {
        isNpcGroupOn = true;
        isSuperManOn = kind == 2;
        isNpc10On = kind == 1 || kind == 2;
        isClothesOn = isBottleOn = isLifeOn = isMagnetOn = isShieldOn = kind == 2;
        setShapeList(kShapeList1, kList1Count, 500, 1200);
        markDistance();
        practiceState = 1;
        return false;
    }
    if (getDistanceSinceMark() >= length * kPracticeUnit) {
        practiceState = 0;
        return true;
    }
    return false;
}

bool TeachFlowManager::runPracticeOpening(int kind, int length) {
    if (phase == 0) {
        practiceStart();
        return true;
    }
    if (phase == 1) {
        if (runPracticeStretch(kind, length)) {
            ++phase;
        }
        return true;
    }
    return false;
}

// Steps 0 and 1: a row of low obstacles, then a mixed shape.
void TeachFlowManager::runFirstLessons(float dt) {
    TeachRunLink* run = TeachRunLink::get();
    const bool first = teachStep == kTeachStep0;
    switch (phase) {
        case 0:
            lessonStart();
            break;
        case 1:
            if (getDistanceSinceMark() >= 400) {
                showDialogTip(first ? 0 : 1);
            }
            break;
        case 3:
            if (waitTime(dt, 0.1f)) {
                run->resumeGame();
                if (first) {
                    run->placeShapeAhead(107, kObstacleType);
                } else {
                    run->placeShapeAhead(199, -1);
                }
                ++phase;
            }
            break;
        case 4: {
            float markerX = 0;
            // Without a marker nothing was laid to pass: the check runs at once.
            if (run->findMarkerX(markerX) && run->getHeroX() <= markerX + 50) {
                break;
            }
            run->dropMarker();
            if (!run->getHeroHit()) {
                setNextStep(first ? kTeachStep1 : kTeachStep2);
            } else {
                run->setHeroHit(false);
                showDialogTip(kTryAgainTip);
                phase = 2;
            }
            break;
        }
        default:
            break;
    }
}

// Step 2: knocking characters down.
void TeachFlowManager::runKnockLesson(float dt) {
    TeachRunLink* run = TeachRunLink::get();
    switch (phase) {
        case 0:
            lessonStart();
            break;
        case 1:
            if (getDistanceSinceMark() >= 400) {
                showDialogTip(2);
            }
            break;
        case 3:
            if (waitTime(dt, 0.1f)) {
                run->resumeGame();
                placeKnockRow(run);
                m_rowKnocked = false;
                ++phase;
            }
            break;
        case 4: {
            if (!watchKnockRow(run, m_rowKnocked)) {
                break;
            }
            run->dropMarker();
            const bool passed = m_rowKnocked && !run->getHeroHit();
            run->setHeroHit(false);
            if (passed) {
                setNextStep(kTeachStep4);
            } else {
                showDialogTip(kTryAgainTip);
                phase = 2;
            }
            break;
        }
        default:
            break;
    }
}

void TeachFlowManager::placeKnockRow(TeachRunLink* run) {
    run->placeNpcRow(2, -1, run->getViewRight() + kRowAhead, kKnockRowSpacing, kKnockRowSpacing,
                     kKnockRowSlowBy);
}

bool TeachFlowManager::watchKnockRow(TeachRunLink* run, bool& knocked) {
    // Noted as it happens: a character knocked down lies still while the hero runs on, and the
    // map drops it behind the view before the hero is past the row's last one.
    knocked = knocked || run->isNpcKnockedDown();
    float markerX = 0;
    return !run->findMarkerX(markerX) || run->getHeroX() > markerX + kKnockPassBy;
}

// Step 4: the end of the basic lessons.
void TeachFlowManager::runLessonsEnd(float dt) {
    writeLessonsDone();
    TeachRunLink* run = TeachRunLink::get();
    switch (phase) {
        case 0:
            if (run->isStarted()) {
                isFreshStart = false;
                useBeginItem = 0;
                run->setDistanceCounting(false);
                clearShapeList();
                ++phase;
            }
            break;
        case 1:
            if (waitTime(dt, 0.3f)) {
                // Tip 5 sweeps over the run without pausing it and closes itself.
                if (KTNode* map = run->getMapLayer()) {
                    map->addChild(TeachTipLayer::create(5));
                    ++phase;
                } else {
                    phase = 3;
                }
            }
            break;
        case 3:
            setNextStep(kTeachStep10);
            break;
        default:
            break;
    }
}

// Step 10: the first free stretch.
void TeachFlowManager::runFirstFreeStretch() {
    TeachRunLink* run = TeachRunLink::get();
    switch (phase) {
        case 0:
            if (run->isStarted()) {
                isFreshStart = false;
                useBeginItem = 1;
                isNpcGroupOn = true;
                isNpc10On = false;
                isHurtOn = true;
                run->setDistanceCounting(true);
                setShapeList(kShapeList1, kList1Count, 500, 1200);
                markDistance();
                ++phase;
            }
            break;
        case 1:
            if (getDistanceSinceMark() >= 8000) {
                clearShapeList();
                isNpcGroupOn = false;
                ++phase;
            }
            break;
        case 2:
            if (lastShapeGone()) {
                setNextStep(kTeachStep3);
            }
            break;
        default:
            break;
    }
}

// Step 3: a single character of kind 10.
void TeachFlowManager::runNpc10Lesson() {
    TeachRunLink* run = TeachRunLink::get();
    if (runPracticeOpening(0, 200)) {
        return;
    }
    switch (phase) {
        case 2:
            markDistance();
            isHurtOn = true;
            ++phase;
            break;
        case 3:
            layLesson();
            ++phase;
            markDistance();
            break;
        case 4:
            if (getDistanceSinceMark() >= 1000 && !layLessonAgainIfGone()) {
                showDialogTip(3);
            }
            break;
        case 6:
            run->resumeGame();
            markDistance();
            ++phase;
            break;
        case 7:
            if (getDistanceSinceMark() >= 800) {
                setNextStep(kTeachStep11);
            }
            break;
        default:
            break;
    }
}

// Steps 11 and 13: free stretches with characters of every kind.
void TeachFlowManager::runFreeStretch(float dt, int practiceLength, int next) {
    (void)dt;
    if (runPracticeOpening(teachStep == kTeachStep11 ? 0 : 1, practiceLength)) {
        return;
    }
    switch (phase) {
        case 2:
            isNpcGroupOn = isNpc10On = isHurtOn = true;
            setShapeList(kShapeList1, kList1Count, 500, 1200);
            markDistance();
            ++phase;
            break;
        case 3:
            if (getDistanceSinceMark() >= 8000) {
                clearShapeList();
                isNpcGroupOn = isNpc10On = false;
                ++phase;
            }
            break;
        case 4:
            if (lastShapeGone()) {
                setNextStep(next);
            }
            break;
        default:
            break;
    }
}

// Step 5: the special shape, then the shape list 2.
void TeachFlowManager::runSpecialShapeLesson(float dt) {
    TeachRunLink* run = TeachRunLink::get();
    if (runPracticeOpening(1, 450)) {
        return;
    }
    switch (phase) {
        case 2:
            if (run->isStarted() && waitTime(dt, 0.3f)) {
                layLesson();
                markDistance();
                ++phase;
            }
            break;
        case 3:
            if (getDistanceSinceMark() >= 400 && !layLessonAgainIfGone()) {
                showDialogTip(6);
            }
            break;
        case 5:
            isNpcGroupOn = isNpc10On = true;
            run->resumeGame();
            ++phase;
            setShapeList(kShapeList2, kList2Count, 200, 500);
            markDistance();
            break;
        case 6:
            if (getDistanceSinceMark() >= 6000 && !run->isHeroGiant()) {
                clearShapeList();
                isNpcGroupOn = isNpc10On = false;
                ++phase;
            }
            break;
        case 7:
            setNextStep(kTeachStep13);
            break;
        default:
            break;
    }
}

// Step 7: the progress bar of the heads-up display.
void TeachFlowManager::runProgressLesson(float dt) {
    TeachRunLink* run = TeachRunLink::get();
    if (runPracticeOpening(1, 800)) {
        return;
    }
    switch (phase) {
        case 2:
            if (run->isStarted()) {
                markDistance();
                ++phase;
            }
            break;
        case 3:
            if (getDistanceSinceMark() >= 800 && run->getLastShapeEndX() < run->getViewRight()) {
                layLesson();
                markDistance();
                ++phase;
            }
            break;
        case 4:
            if (getDistanceSinceMark() >= 400 && !layLessonAgainIfGone()) {
                showDialogTip(7);
            }
            break;
        case 6: {
            if (mask) {
                mask->removeFromParentAndCleanup(true);
                mask->release();
                mask = nullptr;
            }
            maskTarget = run->getProgressBarBackground();
            KTNode* hud = run->getHudLayer();
            if (maskTarget && hud) {
                mask = TeachMaskLayer::create();
            }
            if (mask) {
                mask->retain();
                hud->addChild(mask);
                mask->setHolePosition(maskTarget->getParent(), maskTarget->getPosition());
                mask->setHoleSize(kite::KTSize(370, 55));
                GameTools* tools = GameTools::getInstance();
                KTNode* panel = TeachTipLayer::createTipPanel(8, true);
                panel->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
                panel->setScale(tools->fitScale);
                mask->addChild(panel);
            }
            maskTarget = nullptr;
            isMaskTouchOn = true;
            ++phase;
            break;
        }
        case 7:
            // Without a display there is no mask to touch: the lesson goes on.
            if (!mask || mask->getIsHoleTouched()) {
                if (mask) {
                    mask->removeFromParentAndCleanup(true);
                    mask->release();
                    mask = nullptr;
                }
                run->resumeGame();
                ++phase;
                setShapeList(kShapeList3, kList3Count, 200, 400);
                isNpcGroupOn = isNpc10On = isHurtOn = isCoinCountOn = true;
                markDistance();
            }
            break;
        case 8:
            if (run->isSpecialPhase()) {
                clearShapeList();
                ++phase;
            }
            break;
        case 9:
            if (waitTime(dt, 1.0f)) {
                showDialogTip(9);
            }
            break;
        case 11:
            run->resumeGame();
            ++phase;
            run->clearHeroSlowDown();
            break;
        case 12:
            if (!run->isSpecialPhase()) {
                setNextStep(kTeachStep12);
            }
            break;
        default:
            break;
    }
}

// Step 12: every feature on.
void TeachFlowManager::runEverything() {
    if (runPracticeOpening(1, 850)) {
        return;
    }
    switch (phase) {
        case 2:
            setAllFeatures(true);
            setShapeList(kShapeList1, kList1Count, 500, 1200);
            markDistance();
            ++phase;
            break;
        case 3:
            if (getDistanceSinceMark() >= 16000) {
                clearShapeList();
                setAllFeatures(false);
                ++phase;
            }
            break;
        case 4:
            if (lastShapeGone()) {
                setNextStep(kTeachStep9);
            }
            break;
        default:
            break;
    }
}

// Step 9: the sky duel, then the end of the tutorial.
void TeachFlowManager::runDuel() {
    TeachRunLink* run = TeachRunLink::get();
    if (runPracticeOpening(2, 1300)) {
        return;
    }
    switch (phase) {
        case 2:
            if (run->isStarted()) {
                isHurtOn = isNpcGroupOn = isCoinCountOn = true;
                ++phase;
            }
            break;
        case 3:
            if (!run->isHeroDead() && !run->isSpecialPhase()) {
                run->enterMilestone();
                isSkyDuelOn = true;
                ++phase;
            }
            break;
        case 4:
        case 5:
        case 6:
            ++phase;
            break;
        case 7:
            finishFlow();
            break;
        default:
            break;
    }
}
