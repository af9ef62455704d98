/*
 * Builds tutorial tips from one table of panel sizes and pictures. A tip is normally a nine-slice
 * panel that pops in with its picture and an animated finger; tip 5 is instead a picture that
 * sweeps across the screen and closes itself. makePanelFrame and dressPanel are shared by the full
 * layer built in init and by the bare panel that createTipPanel returns. A full layer swallows
 * every touch, and close removes it and moves the tutorial to its next phase, once per layer.
 */
#include "Classes/run/TeachTipLayer.h"

#include <climits>
#include <string>

#include "Classes/data/TutorialQueries.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTEaseOut.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSkewTo.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTCreator.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

const char* const kTeachFolder = "images/Scene/TeachFlow/";

// One row of kTipLooks holds the tip number, the panel size it is given and the picture set on it.
struct TipLook {
    int tip;
    float width;
    float height;
    const char* picture;
};

// Panel size and picture per tip number. Tips 10 and 11 swap their pictures on purpose.
constexpr TipLook kTipLooks[] = {
    {0, 420, 170, "tip1.png"},   {1, 420, 170, "tip2.png"},    {2, 420, 170, "tip3.png"},
    {3, 420, 170, "tip4.png"},   {4, 420, 170, "tip_try.png"}, {6, 420, 170, "tip6.png"},
    {7, 516, 170, "tip7.png"},   {9, 516, 170, "tip9.png"},    {8, 516, 170, "tip8.png"},
    {10, 420, 170, "tip11.png"}, {11, 390, 150, "tip10.png"},
};

// Linear search in table order; a tip with no row, such as 5, gives nullptr.
const TipLook* lookOf(int tip) {
    for (const TipLook& look : kTipLooks) {
        if (look.tip == tip) {
            return &look;
        }
    }
    return nullptr;
}

std::string teachImage(const char* name) {
    return ResourceUtil::getInstance()->getImagePath(kTeachFolder, name);
}

// The nine-slice frame every tip sits on, centred in its parent of the given size.
KTScale9Sprite* makePanelFrame(const KTSize& parentSize) {
    std::string frame =
        ResourceUtil::getInstance()->getImagePath("images/Scene/Tip/", "tipLayer_nineSprite.png");
    // The rectangle is the nine-slice inner area; the 400 by 300 size holds only until dressPanel
    // sets the tip's own size.
    KTScale9Sprite* panel = KTScale9Sprite::create(KTRect(14, 15, 1, 1), frame.c_str());
    if (!panel) {
        return nullptr;
    }
    panel->setPreferredSize(KTSize(400, 300));
    panel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    panel->setPosition(KTPoint(parentSize.width / 2, parentSize.height / 2));
    return panel;
}

// Sizes the panel and puts the tip's picture (and finger) on it; returns the picture.
KTSprite* dressPanel(KTScale9Sprite* panel, const TipLook& look, bool withFinger,
                     KTSprite** fingerOut) {
    // The picture is centred in the row's size, e.g. at (210, 85) on a 420 by 170 panel.
    KTSize size(look.width, look.height);
    panel->setPreferredSize(size);
    KTSprite* picture = KTSprite::create(teachImage(look.picture).c_str());
    if (picture) {
        picture->setPosition(KTPoint(size.width / 2, size.height / 2));
        panel->addChild(picture);
    }
    if (withFinger) {
        KTSprite* finger = TeachTipLayer::createFinger();
        finger->setAnchorPoint(KTPoint(0, 1));
        // With the top-left anchor, the finger hangs down and right from a point 30 in from the
        // right edge and 40 up.
        finger->setPosition(KTPoint(size.width - 30, 40));
        panel->addChild(finger);
        if (fingerOut) {
            *fingerOut = finger;
        }
    }
    // The panel starts at a tenth of its size and grows to full size in 0.4 s, overshooting
    // slightly with the back-out ease.
    panel->setScale(0.1f);
    panel->runAction(KTEaseBackOut::create(KTScaleTo::create(0.4f, 1.0f)));
    return picture;
}

} // namespace

TeachTipLayer::TeachTipLayer() : DialogLayer(true) {}

TeachTipLayer::~TeachTipLayer() = default;

TeachTipLayer* TeachTipLayer::create(int tipNumber) {
    // tipType is set before init runs, since init chooses the tip's look from it.
    return ktCreateWith<TeachTipLayer>([tipNumber](TeachTipLayer* layer) {
        layer->tipType = tipNumber;
        return layer->init();
    });
}

bool TeachTipLayer::init() {
    if (!DialogLayer::init()) {
        return false;
    }
    root = GameTools::getInstance()->addDesignRoot(this);

    KTSize rootSize = root->getContentSize();
    panel = makePanelFrame(rootSize);
    if (panel) {
        root->addChild(panel);
    }

    // Tip 5 hides the frame and flies its picture from x = -400 to the centre and then off past
    // the right edge, about 1.85 s in all with the hold, before closing the layer itself.
    if (tipType == 5) {
        if (panel) {
            panel->setVisible(false);
        }
        tipSprite = KTSprite::create(teachImage("tip5.png").c_str());
        if (!tipSprite) {
            return true;
        }
        tipSprite->setAnchorPoint(KTPoint(0.5f, 0));
        // The picture is bottom-anchored at half the root height less half its own height, so its
        // middle lies on the centre line: a 640 high root and a 100 high picture give y = 270.
        float y = rootSize.height / 2 - tipSprite->getContentSize().height / 2;
        tipSprite->setPosition(KTPoint(-400, y));
        root->addChild(tipSprite);
        tipSprite->runAction(KTSequence::create(
            KTSpawn::create(KTMoveTo::create(0.2f, KTPoint(rootSize.width / 2, y)),
                            KTSkewTo::create(0.2f, -60, 0), nullptr),
            KTEaseOut::create(KTSkewTo::create(0.2f, 50, 0), 7), KTSkewTo::create(0.1f, -10, 0),
            KTSkewTo::create(0.05f, 0, 0), KTDelayTime::create(1.1f),
            KTSpawn::create(KTMoveTo::create(0.2f, KTPoint(rootSize.width + 400, y)),
                            KTSkewTo::create(0.2f, -60, 0), nullptr),
            KTCallFunc::create(this, callfunc_selector(TeachTipLayer::close)), nullptr));
        return true;
    }

    // An unlisted tip keeps the bare 400 by 300 frame with nothing on it.
    const TipLook* look = lookOf(tipType);
    if (panel && look) {
        tipSprite = dressPanel(panel, *look, true, &finger);
    }
    return true;
}

KTNode* TeachTipLayer::createTipPanel(int tipNumber, bool withFinger) {
    KTNode* node = KTNode::create();
    // The frame is centred in this 400 by 400 node, at (200, 200), and the node's anchor is its
    // centre, so the caller places the panel by its middle.
    node->setContentSize(KTSize(400, 400));
    node->setAnchorPoint(KTPoint(0.5f, 0.5f));
    KTScale9Sprite* panel = makePanelFrame(node->getContentSize());
    if (!panel) {
        return node;
    }
    node->addChild(panel);
    const TipLook* look = lookOf(tipNumber);
    if (!look) {
        return node;
    }
    if (tipNumber == 11) {
        // Raised clear of the relive offer's lines under the mask; only its title lies under it.
        panel->setPositionY(panel->getPositionY() + 155);
        // Tip 11 never gets a finger, whatever withFinger asked for.
        withFinger = false;
    }
    dressPanel(panel, *look, withFinger, nullptr);
    return node;
}

KTSprite* TeachTipLayer::createFinger() {
    KTSprite* finger = KTSprite::create();
    KTAnimation* animation = KTAnimation::create();
    animation->addSpriteFrameWithFileName(teachImage("finger_up.png").c_str());
    animation->addSpriteFrameWithFileName(teachImage("finger_down.png").c_str());
    animation->setDelayPerUnit(0.3f);
    // The two frames alternate for UINT_MAX loops, and when the animation stops the first frame is
    // restored.
    animation->setRestoreInitialFrame(true);
    animation->setLoops(UINT_MAX);
    finger->runAction(KTAnimate::create(animation));
    return finger;
}

bool TeachTipLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    // At tutorial step 4 a touch is swallowed but leaves the tip open; at any other step the touch
    // closes the tip.
    if (TutorialQueries::get()->teachStep() != 4) {
        close();
    }
    return true;
}

void TeachTipLayer::close() {
    if (!getParent()) {
        return; // closed already: the flow moves on once per tip
    }
    // The flow may open the next tip at once; this one is off the stage by then.
    retain();
    removeFromParentAndCleanup(true);
    TutorialQueries::get()->nextPhase();
    release();
}
