/*
 * Plays the story armature "zuizhong" and splits its movement into steps that begin at the frames
 * in cgKeyFrames. A per-frame check moves stepIndex forward as the animation reaches each key
 * frame, and each tap jumps the animation to the next key frame. The story ends when stepIndex
 * reaches stepCount, or when a tap comes after the last step. finishCG then records that the story
 * was seen and starts the run, and its guard lets this happen once.
 */
#include "Classes/hud/CGLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/nodes/KTScene.h"

using namespace kite;
using kite::extension::KTArmature;

// Wraps a new layer in a fresh scene and returns null when the layer cannot be created.
KTScene* CGLayer::scene() {
    CGLayer* layer = ktCreate<CGLayer>();
    if (!layer) {
        return nullptr;
    }
    KTScene* scene = KTScene::create();
    scene->addChild(layer);
    return scene;
}

CGLayer::~CGLayer() = default;

bool CGLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setTouchMode(kKTTouchesOneByOne);

    rootNode = GameTools::getInstance()->addDesignRoot(this);

    armature = KTArmature::create("zuizhong");
    if (armature) {
        armature->setPosition(KTPoint(-11, rootNode->getContentSize().height));
        rootNode->addChild(armature);
        armature->getAnimation()->play("diyimu", -1, -1, 0, 10000);
    } else {
        // Without the story there is nothing to skip through: the first check starts the run.
        KTLog("CGLayer: armature zuizhong is not loaded, the story is skipped");
    }
    AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_SEA);
    // Runs checkKeyFrame every frame until the layer goes, so the step count also moves forward
    // while the player only watches.
    schedule(schedule_selector(CGLayer::checkKeyFrame));
    return true;
}

// Matches only an exact frame: frame 120 gives 1, but frame 121 gives -1. A key frame that is
// skipped over is therefore never reported.
int CGLayer::findKeyFrame(int frame) const {
    for (int i = 0; i < stepCount; ++i) {
        if (cgKeyFrames[i] == frame) {
            return i;
        }
    }
    return -1;
}

// stepIndex only grows. At frame 185, i is 2 and stepIndex becomes 3 unless it is already higher.
// With no armature, stepIndex jumps to stepCount, so the first tick ends the story.
void CGLayer::checkKeyFrame(float) {
    if (!armature) {
        stepIndex = stepCount;
    } else {
        int i = findKeyFrame(armature->getAnimation()->getCurrentFrameIndex());
        if (i != -1 && stepIndex < i + 1) {
            stepIndex = i + 1;
        }
    }
    if (stepIndex == stepCount) {
        finishCG();
    }
}

// With stepIndex 0, a tap jumps to frame 65 and stepIndex becomes 1. At stepIndex 6 the tap ends
// the story. Returning false leaves the touch unclaimed.
bool CGLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    if (armature && stepIndex >= 0 && stepIndex < stepCount) {
        armature->getAnimation()->gotoAndPlay(cgKeyFrames[stepIndex]);
        ++stepIndex;
    } else {
        finishCG();
    }
    return false;
}

// Both the per-frame check and taps call this, and the check keeps firing after the end. Without
// the flag, the run would be started again on every tick.
void CGLayer::finishCG() {
    if (isFinished) {
        return;
    }
    isFinished = true;
    DataCenter* data = DataCenter::getInstance();
    data->setStorySeen(1);
    SaveDatabase::getInstance()->write(DB_STORY_SEEN, toString(data->getStorySeen()));
    GameTools::getInstance()->startGame(1);
}
