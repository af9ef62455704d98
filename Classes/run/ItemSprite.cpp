/*
 * Sprite of a single run item, with behaviour chosen by the raw kind number. It sets per-kind hit
 * rects, derives a world collision rect from its position and width, and starts the idle animation
 * for its kind. For bomb pigs it also adds an explosion that sends a shake message to the map
 * layer, shows a dead frame, and sends pigs flying along random arcs into effectParent, each
 * trailing smoke.
 */
#include "Classes/run/ItemSprite.h"

#include <cmath>
#include <string>

#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTCreator.h"
#include "kite/sprites/KTSpriteFrameCache.h"

using namespace kite;

namespace {

const char* const kEffectFolder = "images/Scene/MainGame/effect/";
constexpr int kIdleRepeats = 999;
// This is the number of pigs launched by each scatterPigs call.
constexpr int kFlyingPigs = 11;

// The frame prefix and first frame of the animated pick-ups (kinds 3 to 6).
struct PickUpFrames {
    const char* prefix;
    const char* first;
};
// The table is indexed by kind minus 3, so only kinds 3 to 6 read from it.
const PickUpFrames kPickUpFrames[] = {
    {"xitieshi_", "xitieshi_001.png"},
    {"yifu_", "yifu_001.png"},
    {"dunpai_", "dunpai_001.png"},
    {"pingzi_", "pingzi_001.png"},
};

// A name missing from the frame cache leaves the current frame shown.
void showFrame(KTSprite* sprite, const std::string& name) {
    if (KTSpriteFrame* frame =
            KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
        sprite->setDisplayFrame(frame);
    }
}

} // namespace

ItemSprite* ItemSprite::create(const char* fileName) {
    return ktCreateWith<ItemSprite>(
        [fileName](ItemSprite* s) { return s->initWithFile(fileName); });
}

ItemSprite* ItemSprite::createWithTexture(KTTexture2D* texture) {
    return ktCreateWith<ItemSprite>(
        [texture](ItemSprite* s) { return s->initWithTexture(texture); });
}

ItemSprite::ItemSprite() = default;
ItemSprite::~ItemSprite() = default;

// Kinds not listed keep the hit rect copied from their record.
void ItemSprite::setHitRectByType(int kind) {
    switch (kind) {
        case 7:
            domain.setHitRect(KTRect(22, 0, 22, 75));
            break;
        case 8:
            domain.setHitRect(KTRect(16, 0, 22, 185));
            break;
        case 10:
            domain.setHitRect(KTRect(36, 0, 83, 255));
            break;
        case 11:
            domain.setHitRect(KTRect(50, 0, 50, 135));
            break;
        default:
            break;
    }
}

// For a kind 7 item at (300, 50) with width 60, left is 240, giving a rect at (262, 50) of size 22
// by 75. Kind 11 subtracts only half the width, matching its bottom-centre anchor. The returned
// reference points to a member that is rewritten on every call.
KTRect& ItemSprite::getCollisionRect() {
    const KTPoint p = getPosition();
    const float w = getContentSize().width;
    const KTRect r = domain.getHitRect();
    const float left = domain.getType() == 11 ? p.x - w / 2 : p.x - w;
    collisionRect = KTRect(left + r.origin.x, p.y + r.origin.y, r.size.width, r.size.height);
    return collisionRect;
}

void ItemSprite::runIdleAnimation() {
    GameTools* tools = GameTools::getInstance();
    const int kind = domain.getType();
    switch (kind) {
        case 0:
        case 1: {
            auto* swing =
                KTRepeat::create(KTSequence::createWithTwoActions(KTRotateTo::create(0.3f, 20),
                                                                  KTRotateTo::create(0.3f, -20)),
                                 kIdleRepeats);
            // A random delay of up to 0.8 s keeps neighbouring items from swinging ±20° in step.
            runAction(KTSequence::createWithTwoActions(
                KTDelayTime::create(tools->randomFloat(0, 0.8f)), swing));
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            // Kinds 3 to 6 show their first frame, flip between frames 1 and 2, and bob 20 units
            // down and back up. Only the kind 4 bob is tagged, so that it can be found later.
            const PickUpFrames& pickUp = kPickUpFrames[kind - 3];
            showFrame(this, pickUp.first);
            if (KTAnimate* frames = tools->createAnimate(pickUp.prefix, 1, 2, 0.15f)) {
                runAction(KTRepeat::create(frames, kIdleRepeats));
            }
            KTAction* bob = KTRepeatForever::create(KTSequence::createWithTwoActions(
                KTMoveBy::create(1, KTPoint(0, -20)), KTMoveBy::create(1, KTPoint(0, 20))));
            if (kind == 4) {
                bob->setTag(kClothesBobTag);
            }
            runAction(bob);
            break;
        }
        case 11:
            showFrame(this, "boompig_001.png");
            if (KTAnimate* frames = tools->createAnimate("boompig_", 1, 2, 0.2f)) {
                runAction(KTRepeat::create(frames, kIdleRepeats));
            }
            break;
        default:
            break;
    }
}

void ItemSprite::playBoomEffect() {
    GameTools* tools = GameTools::getInstance();
    KTSprite* boom = KTSprite::create();
    // If the animation cannot be built, the boom sprite stays empty and is never removed.
    if (KTAnimate* frames = tools->createAnimate("kuca_boom_", 1, 8, 0.05f)) {
        boom->runAction(KTSequence::createWithTwoActions(frames, KTRemoveSelf::create(true)));
    }
    // The position is in the item's own space, at a random x of 20 to 80 and y of 40 to 90.
    boom->setPosition(KTPoint(static_cast<float>(tools->randomInt(20, 80)),
                              static_cast<float>(tools->randomInt(40, 90))));
    addChild(boom);
    Message* message = Message::create();
    message->setType(MapLayerMsg_ExplosionShake);
    message->setFloatParam1(0.5f);
    message->setFloatParam2(0);
    message->setFloatParam3(10);
    MessageQueue::mapLayerQueue()->push(message);
}

void ItemSprite::showBoomPigDie() {
    // Stopping the idle animation first keeps the dead frame from being replaced.
    stopAllActions();
    showFrame(this, "boompig_die.png");
}

void ItemSprite::scatterPigs() {
    // The sound plays even when there is no effect parent to hold the pigs.
    AudioManager::getInstance()->playEffect(EFT_FLY_PIG);
    if (!effectParent) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    ResourceUtil* resources = ResourceUtil::getInstance();
    const KTPoint pig = getPosition();
    for (int i = 0; i < kFlyingPigs; ++i) {
        const char* picture = tools->randomInt(0, 100) < 51 ? "pig2.png" : "pig1.png";
        // Pigs travel at 650 units per second: a distance of 1300 takes 2 s.
        const float d = tools->randomFloat(500, 3200);
        const float t = d / 650;
        const KTPoint start(pig.x + tools->randomFloat(-30, 30),
                            pig.y + tools->randomFloat(50, 120));
        // About one pig in five flies left instead of right.
        const bool back = tools->randomInt(0, 1000) < 201;
        const KTPoint end(back ? pig.x - d : pig.x + d, pig.y + 20);
        ktBezierConfig config;
        config.endPosition = end;
        const float halfX = (end.x - start.x) / 2;
        // Starting at x 1000 with a distance of 1300, a right-flying pig gets a control point at x
        // 1650, 750 above the end. A left-flying pig gets only |-650+100| = 550, so its arc is
        // lower.
        const KTPoint control(start.x + halfX, end.y + std::fabs(halfX + 100));
        config.controlPoint_1 = control;
        config.controlPoint_2 = control;
        KTSprite* flying =
            KTSprite::create(resources->getImagePath(kEffectFolder, picture).c_str());
        if (!flying) {
            continue;
        }
        flying->setPosition(start);
        effectParent->addChild(flying);
        flying->runAction(KTRepeatForever::create(KTRotateBy::create(0.3f, 190)));
        // A puff of smoke is added every 0.2 s until the pig is removed with cleanup.
        flying->runAction(KTRepeatForever::create(KTSequence::createWithTwoActions(
            KTDelayTime::create(0.2f),
            KTCallFuncN::create(this, callfuncN_selector(ItemSprite::addPigSmoke)))));
        // After the arc the pig keeps going 200 units at the same speed, then fades and removes
        // itself.
        flying->runAction(KTSequence::create(
            KTBezierTo::create(t, config), KTMoveBy::create(200.0f / 650, KTPoint(200, 0)),
            KTCallFuncN::create(this, callfuncN_selector(ItemSprite::onPigFlyEnd)),
            KTFadeOut::create(0.2f), KTRemoveSelf::create(true), nullptr));
    }
}

void ItemSprite::addPigSmoke(KTNode* pig) {
    if (!effectParent || !pig) {
        return;
    }
    KTSprite* smoke = KTSprite::create();
    if (KTAnimate* frames = GameTools::getInstance()->createAnimate("boos_yan_", 1, 5, 0.1f)) {
        smoke->runAction(KTSequence::create(frames, KTFadeOut::create(0.3f),
                                            KTRemoveSelf::create(true), nullptr));
    }
    // The smoke shares the pig's parent, so the pig's position can be used as it is.
    smoke->setPosition(pig->getPosition());
    effectParent->addChild(smoke);
}

// This does nothing; the fade and removal that follow it in the sequence still run.
void ItemSprite::onPigFlyEnd(KTNode*) {}
