/*
 * Darkens the screen with a translucent black shade inside an inverted clipping node, whose
 * stencil sprite marks the one area left uncovered. After init, callers move and size that stencil
 * with setHolePosition and setHoleSize, and both do nothing until a stencil exists. Each touch is
 * tested against the hole and the result is kept for getIsHoleTouched. A touch inside the hole is
 * let through, and every other touch is swallowed.
 */
#include "Classes/run/TeachMaskLayer.h"

#include "Classes/data/TutorialQueries.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTCreator.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/input/KTTouch.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

TeachMaskLayer::TeachMaskLayer() : DialogLayer(true) {}

TeachMaskLayer::~TeachMaskLayer() = default;

TeachMaskLayer* TeachMaskLayer::create() {
    return ktCreate<TeachMaskLayer>();
}

bool TeachMaskLayer::init() {
    if (!DialogLayer::init()) {
        return false;
    }
    GameTools* tools = GameTools::getInstance();
    clipper = KTClippingNode::create();
    if (!clipper) {
        return false;
    }
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0);
    addChild(clipper);
    tools->setFitScale(clipper);

    // Alpha 190 of 255 dims what lies under the mask without hiding it.
    shade = KTLayerColor::create(ktc4(0, 0, 0, 190));
    clipper->addChild(shade);

    std::string hole =
        ResourceUtil::getInstance()->getImagePath("images/Scene/TeachFlow/", "clip_circleRect.png");
    KTSprite* stencil = KTSprite::create(hole.c_str());
    if (!stencil) {
        return false;
    }
    // This matches the clipper's fit scale; a later setHoleSize call replaces this scale on each
    // axis.
    stencil->setScale(tools->fitScale);
    clipper->setStencil(stencil);
    setTag(kTag);
    return true;
}

void TeachMaskLayer::onEnter() {
    DialogLayer::onEnter();
    // Only the shade darkens the screen.
    setColor(ktc3(0, 0, 0));
    setOpacity(0);
}

void TeachMaskLayer::setHolePosition(KTNode* node, const KTPoint& point) {
    KTNode* stencil = getStencil();
    if (!node || !stencil) {
        return;
    }
    // Going through world space puts the point in the clipper's space, where the stencil's
    // position lives.
    KTPoint world = node->convertToWorldSpace(point);
    stencil->setPosition(clipper->convertToNodeSpace(world));
}

void TeachMaskLayer::setHoleSize(const KTSize& size) {
    KTNode* stencil = getStencil();
    if (!stencil) {
        return;
    }
    KTSize own = stencil->getContentSize();
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    // E.g. a 200 by 100 area over a 100 by 50 picture gives scales of 2 and 2; the check above
    // keeps a zero-sized picture from dividing by zero.
    stencil->setScaleX(size.width / own.width);
    stencil->setScaleY(size.height / own.height);
}

KTNode* TeachMaskLayer::getStencil() {
    return clipper ? clipper->getStencil() : nullptr;
}

bool TeachMaskLayer::ktTouchBegan(KTTouch* touch, KTEvent*) {
    TutorialQueries* tutorial = TutorialQueries::get();
    // While the flow runs with mask touches on, every touch counts as a hole touch and is
    // swallowed.
    if (!tutorial->isFlowEnded() && tutorial->isMaskTouchOn()) {
        isHoleTouched = true;
        return true;
    }
    KTNode* stencil = getStencil();
    // Without a stencil there is no hole, so the touch is swallowed and recorded as missing it.
    if (!stencil) {
        isHoleTouched = false;
        return true;
    }
    KTPoint inClipper = clipper->convertToNodeSpace(touch->getLocation());
    KTRect box = stencil->boundingBox();
    box.origin = GameTools::getInstance()->getNodeOrigin(stencil);
    isHoleTouched = box.containsPoint(inClipper);
    // Inside the hole the touch goes on to the element under it.
    return !isHoleTouched;
}
