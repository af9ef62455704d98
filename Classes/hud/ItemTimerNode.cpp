/*
 * Drives a three-layer gauge: the flash sprite is the root that gets scaled and faded, the radial
 * ring sits at its centre and the icon at the ring's centre, so scaling the flash scales all
 * three. startTimer, onTimerEnd and hideTimer each stop every running action first; onTimerEnd and
 * hideTimer end in resetTimer, which hides the flash again and restores the icon. Every method
 * after initWithFiles uses all three nodes unchecked, so they require a successful init.
 */
#include "Classes/hud/ItemTimerNode.h"

#include "Classes/toolkit/CustomActions.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTProgressFromTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTCreator.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

ItemTimerNode* ItemTimerNode::create(const char* flashFile, const char* ringFile,
                                     const char* iconFile) {
    return ktCreateWith<ItemTimerNode>(
        [&](ItemTimerNode* node) { return node->initWithFiles(flashFile, ringFile, iconFile); });
}

ItemTimerNode::~ItemTimerNode() = default;

bool ItemTimerNode::initWithFiles(const char* flashFile, const char* ringFile,
                                  const char* iconFile) {
    setContentSize(KTSize(50, 50));
    setAnchorPoint(KTPoint(0.5f, 0.5f));

    flashSprite = KTSprite::create(flashFile);
    KTSprite* ring = KTSprite::create(ringFile);
    iconSprite = KTSprite::create(iconFile);
    // One image that cannot be loaded fails the whole init.
    if (!flashSprite || !ring || !iconSprite) {
        return false;
    }
    flashSprite->setPosition(KTPoint(25, 25));
    // Hidden by zero opacity and zero scale until startTimer pops it in.
    flashSprite->setOpacity(0);
    flashSprite->setScale(0);
    addChild(flashSprite);

    progressTimer = KTProgressTimer::create(ring);
    progressTimer->setType(kKTProgressTimerTypeRadial);
    KTSize flashSize = flashSprite->getContentSize();
    progressTimer->setPosition(KTPoint(flashSize.width / 2, flashSize.height / 2));
    progressTimer->setReverseDirection(true);
    flashSprite->addChild(progressTimer, 1);

    KTSize ringSize = progressTimer->getContentSize();
    iconSprite->setPosition(KTPoint(ringSize.width / 2, ringSize.height / 2));
    progressTimer->addChild(iconSprite, 2);
    return true;
}

void ItemTimerNode::startTimer(float popDuration, float seconds) {
    // Stopping first makes a restart drop the old countdown together with its pending onTimerEnd
    // call.
    stopTimerActions();
    flashSprite->runAction(KTEaseBackOut::create(KTScaleTo::create(popDuration, 1.0f)));
    // Exactly -1 means no countdown: a full ring, no end callback, staying until hideTimer or
    // resetTimer.
    if (seconds == -1) {
        progressTimer->setPercentage(100);
        return;
    }
    // With seconds 10 the ring runs from 100 to 0 percent over 10 s, then onTimerEnd fires.
    progressTimer->runAction(KTSequence::create(
        KTProgressFromTo::create(seconds, 100, 0),
        KTCallFunc::create(this, callfunc_selector(ItemTimerNode::onTimerEnd)), nullptr));
}

void ItemTimerNode::onTimerEnd() {
    stopTimerActions();
    // The flash blinks in over 0.1 s and fades over 0.3 s while the icon plays its ending.
    flashSprite->runAction(
        KTSequence::create(KTFadeIn::create(0.1f), KTFadeOut::create(0.3f), nullptr));
    // The icon rocks for 0.2 s, snaps back to rotation 0, swells to 5 times while fading in 0.1 s,
    // waits 0.1 s, then resetTimer restores it; about 0.4 s in all.
    iconSprite->runAction(KTSequence::create(
        KTFallOffRoll::create(0.2f, 4, 15), KTSetRotate::create(0),
        KTSpawn::create(KTScaleTo::create(0.1f, 5.0f), KTFadeOut::create(0.1f), nullptr),
        KTDelayTime::create(0.1f),
        KTCallFunc::create(this, callfunc_selector(ItemTimerNode::resetTimer)), nullptr));
}

void ItemTimerNode::hideTimer(float duration) {
    stopTimerActions();
    // Shrinks with a back-in ease, then resets so the next startTimer begins from the hidden
    // state.
    flashSprite->runAction(KTSequence::create(
        KTEaseBackIn::create(KTScaleTo::create(duration, 0)),
        KTCallFunc::create(this, callfunc_selector(ItemTimerNode::resetTimer)), nullptr));
}

void ItemTimerNode::resetTimer() {
    // The ring's percentage is left as it is; startTimer sets it again through its action or
    // setPercentage.
    stopTimerActions();
    flashSprite->setOpacity(0);
    flashSprite->setScale(0);
    iconSprite->setOpacity(255);
    iconSprite->setScale(1.0f);
}

void ItemTimerNode::stopTimerActions() {
    // All three nodes, because the sequences above run on different ones.
    flashSprite->stopAllActions();
    progressTimer->stopAllActions();
    iconSprite->stopAllActions();
}
