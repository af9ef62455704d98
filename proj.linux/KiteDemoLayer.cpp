/*
 * Builds the engine demo scene and handles its square dragging. init stacks the sky, the squares
 * and the other demo parts by z order, then turns on one-by-one touches and the keypad.
 * ktTouchBegan picks the topmost square under the touch and records the grab offset. ktTouchMoved
 * follows the finger while m_held is set, and ktTouchEnded and ktTouchCancelled both call drop to
 * restore the square and clear m_held. A touch that misses every square swaps the sky's colours
 * instead.
 */
#include "proj.linux/KiteDemoLayer.h"

#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/nodes/KTScene.h"
#include "proj.linux/ArmatureDemoNode.h"
#include "proj.linux/DemoSound.h"
#include "proj.linux/DrawDemoNode.h"
#include "proj.linux/EffectsDemoNode.h"
#include "proj.linux/LabelsDemoLayer.h"
#include "proj.linux/SpriteDemoNode.h"
#include "proj.linux/WidgetsDemoNode.h"

using namespace kite;

namespace {

const ktColor4B kSkyTop{40, 90, 200, 255};
const ktColor4B kSkyBottom{150, 210, 255, 255};

// One colour per square, in drawing order; the count is tied to kSquareCount.
const ktColor4B kSquareColors[KiteDemoLayer::kSquareCount] = {
    {230, 60, 60, 255},
    {60, 190, 90, 255},
    {250, 200, 40, 255},
    {160, 80, 220, 255},
};

constexpr float kHeldScale = 1.2f;

} // namespace

KiteDemoLayer* KiteDemoLayer::create() {
    auto* layer = new KiteDemoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Null when either the layer or the scene cannot be made.
KTScene* KiteDemoLayer::scene() {
    KiteDemoLayer* layer = KiteDemoLayer::create();
    if (!layer)
        return nullptr;
    KTScene* scene = KTScene::create();
    if (!scene)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

bool KiteDemoLayer::init() {
    if (!KTLayer::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();

    // Gradient from the bottom colour up to the top colour.
    m_sky = KTLayerGradient::create(kSkyBottom, kSkyTop, KTPoint(0, 1));
    if (!m_sky)
        return false;
    m_sky->setContentSize(win);
    addChild(m_sky, 0);

    const float side = win.height * 0.2f;
    // Equal gaps at both ends and between squares. At 1136x640 the side is 128 and the gap is
    // (1136 - 512) / 5 = 124.8, so the centres fall at 188.8, 441.6, 694.4 and 947.2.
    const float gap = (win.width - kSquareCount * side) / (kSquareCount + 1);
    for (int i = 0; i < kSquareCount; ++i) {
        KTLayerColor* square = KTLayerColor::create(kSquareColors[i], side, side);
        if (!square)
            return false;
        // Layers ignore their anchor for placement; scale around the centre.
        square->ignoreAnchorPointForPosition(false);
        square->setAnchorPoint(KTPoint(0.5f, 0.5f));
        square->setPosition(KTPoint(gap + side / 2 + i * (side + gap), win.height * 0.4f));
        addChild(square, 1);
        m_squares[i] = square;
    }

    // Each demo part is optional: one that fails to create is left out rather than failing init.
    if (EffectsDemoNode* effects = EffectsDemoNode::create())
        addChild(effects, 0);

    // Animated walkers and a button below and above the squares.
    if (SpriteDemoNode* sprites = SpriteDemoNode::create())
        addChild(sprites, 3);
    if (DrawDemoNode* drawing = DrawDemoNode::create())
        addChild(drawing, 3);
    if (LabelsDemoLayer* labels = LabelsDemoLayer::create())
        addChild(labels, 4);
    if (ArmatureDemoNode* hero = ArmatureDemoNode::create())
        addChild(hero, 2);
    if (WidgetsDemoNode* widgets = WidgetsDemoNode::create())
        addChild(widgets, 5);

    addChild(DemoSound::create());
    setTouchMode(kKTTouchesOneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Returns true in both branches, so this layer claims every touch it receives, and its moves and
// ends come back here.
bool KiteDemoLayer::ktTouchBegan(KTTouch* touch, KTEvent*) {
    const KTPoint at = touch->getLocation();
    // The topmost square under the touch: later squares draw over earlier ones.
    for (int i = kSquareCount - 1; i >= 0; --i) {
        KTLayerColor* square = m_squares[i];
        if (square->boundingBox().containsPoint(at)) {
            m_held = square;
            // The offset from the touch to the square's centre keeps the square from jumping under
            // the finger while dragged.
            m_grabOffset = KTPoint(square->getPosition().x - at.x, square->getPosition().y - at.y);
            square->setScale(kHeldScale);
            square->setOpacity(200);
            // z 2 lifts the held square above the other squares at 1.
            reorderChild(square, 2);
            return true;
        }
    }
    // A touch on the sky swaps its colours.
    const ktColor3B start = m_sky->getStartColor();
    m_sky->setStartColor(m_sky->getEndColor());
    m_sky->setEndColor(start);
    return true;
}

void KiteDemoLayer::ktTouchMoved(KTTouch* touch, KTEvent*) {
    if (!m_held)
        return;
    const KTPoint at = touch->getLocation();
    m_held->setPosition(KTPoint(at.x + m_grabOffset.x, at.y + m_grabOffset.y));
}

void KiteDemoLayer::ktTouchEnded(KTTouch*, KTEvent*) {
    drop();
}

void KiteDemoLayer::ktTouchCancelled(KTTouch*, KTEvent*) {
    drop();
}

// Undoes the pickup: normal scale, full opacity and back to z 1. It does nothing when no square is
// held.
void KiteDemoLayer::drop() {
    if (!m_held)
        return;
    m_held->setScale(1.f);
    m_held->setOpacity(255);
    reorderChild(m_held, 1);
    m_held = nullptr;
}

// Ending the director closes the demo.
void KiteDemoLayer::keyBackClicked() {
    KTDirector::sharedDirector()->end();
}
