/*
 * Builds the drawing part of the engine demo and the scene it can switch to. init sizes everything
 * from unit, a tenth of the window height, and places four groups. These are a star-shaped stencil
 * clipping a band of sliding stripes, two polygons, a progress timer that fills and empties
 * forever, and a motion streak. update moves the streak each frame along a circle around the
 * timer. The button calls onSwitch, which fades to secondScene, and that scene's layer fades back
 * to a freshly built demo scene from KiteDemoLayer::scene.
 */
#include "proj.linux/DrawDemoNode.h"

#include <cmath>

#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTProgressFromTo.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/draw/KTDrawNode.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/transitions/KTTransitionFade.h"
#include "proj.linux/KiteDemoLayer.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

// Fade length in seconds for both scene switches.
constexpr float kFade = 0.8f;

// A plain coloured rectangle sprite (the shared white texture, tinted).
KTSprite* block(float w, float h, const ktColor3B& color) {
    KTSprite* s = KTSprite::create();
    s->setTextureRect(KTRect(0, 0, w, h));
    s->setColor(color);
    return s;
}

// A button of two tinted blocks calling the target's selector.
KTMenu* button(const KTPoint& at, KTObject* target, SEL_MenuHandler selector, KTNode** item) {
    // The normal and selected images differ only in tint, so a press shows as a warm colour.
    KTMenuItemSprite* b =
        KTMenuItemSprite::create(block(96, 40, ktColor3B{240, 240, 250}),
                                 block(96, 40, ktColor3B{255, 200, 120}), target, selector);
    b->setPosition(at);
    if (item)
        *item = b;
    // The menu sits at the origin so the item's position is measured in the menu's parent space;
    // item, when given, receives the menu item.
    KTMenu* menu = KTMenu::create(b, nullptr);
    menu->setPosition(KTPointZero);
    return menu;
}

// Goes back to the demo from the second scene.
class SecondSceneLayer : public KTLayerColor {
public:
    static SecondSceneLayer* make() {
        auto* l = new SecondSceneLayer();
        l->initWithColor(ktColor4B{30, 40, 60, 255});
        l->autorelease();
        return l;
    }
    // Builds a fresh demo scene on each press; if that fails the current scene stays.
    void back(KTObject*) {
        if (KTScene* demo = KiteDemoLayer::scene())
            KTDirector::sharedDirector()->replaceScene(KTTransitionFade::create(kFade, demo));
    }
};

} // namespace

DrawDemoNode* DrawDemoNode::create() {
    auto* node = new DrawDemoNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawDemoNode::init() {
    if (!KTNode::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    // Every size below scales with this; a 640-pixel-high window gives a unit of 64.
    const float unit = win.height * 0.1f;

    // Stripes drifting sideways, seen only through a star.
    KTDrawNode* star = KTDrawNode::create();
    KTPoint points[10];
    // Even indices are the five tips at 1.2 units, odd ones the inner corners at 0.5 units. The
    // first angle is a quarter turn, so point 0 points straight up, and each step adds a tenth of
    // a turn.
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? unit * 1.2f : unit * 0.5f;
        const float a = 1.5707964f + i * 0.62831853f;
        points[i] = KTPoint(r * std::cos(a), r * std::sin(a));
    }
    // The star's points as triangles around its centre, so the concave outline fills right.
    for (int i = 0; i < 10; ++i) {
        const KTPoint tri[3] = {KTPoint(0, 0), points[i], points[(i + 1) % 10]};
        star->drawPolygon(tri, 3, ktColor4F{1, 1, 1, 1}, 0, ktColor4F{0, 0, 0, 0});
    }
    // Only the parts of the clip's children under the star's drawn area show.
    m_clip = KTClippingNode::create(star);
    m_clip->setPosition(KTPoint(unit * 1.5f, win.height * 0.78f));
    KTNode* stripes = KTNode::create();
    // Thirteen stripes 0.4 units wide span -2.4 to 2.4 units around the clip's centre, each 3
    // units tall starting 1.5 below it. For negative i, i % 2 is -1, which is still true, so the
    // colours keep alternating across zero.
    for (int i = -6; i <= 6; ++i) {
        KTLayerColor* stripe = KTLayerColor::create(i % 2 ? ktColor4B{250, 120, 40, 255}
                                                          : ktColor4B{255, 230, 90, 255},
                                                    unit * 0.4f, unit * 3);
        stripe->setPosition(KTPoint(i * unit * 0.4f, -unit * 1.5f));
        stripes->addChild(stripe);
    }
    // Each shift is 0.8 units, one orange-plus-yellow period, sliding right and then back over two
    // seconds.
    stripes->runAction(KTRepeatForever::create(
        KTSequence::create(KTMoveBy::create(1.0f, KTPoint(unit * 0.8f, 0)),
                           KTMoveBy::create(1.0f, KTPoint(-unit * 0.8f, 0)), nullptr)));
    m_clip->addChild(stripes);
    addChild(m_clip);

    // Outlined shapes.
    m_shapes = KTDrawNode::create();
    const KTPoint box[4] = {KTPoint(0, 0), KTPoint(unit * 1.6f, 0), KTPoint(unit * 1.6f, unit),
                            KTPoint(0, unit)};
    // The box gets a white border of width 2; the triangle's border width is 0, so it is fill
    // only.
    m_shapes->drawPolygon(box, 4, ktColor4F{0.2f, 0.6f, 1, 1}, 2, ktColor4F{1, 1, 1, 1});
    const KTPoint tri[3] = {KTPoint(unit * 2, 0), KTPoint(unit * 3.2f, 0),
                            KTPoint(unit * 2.6f, unit)};
    m_shapes->drawPolygon(tri, 3, ktColor4F{0.9f, 0.3f, 0.5f, 1}, 0, ktColor4F{0, 0, 0, 0});
    m_shapes->setPosition(KTPoint(unit * 3.5f, win.height * 0.72f));
    addChild(m_shapes);

    // A timer that fills and empties, with a streak circling it.
    m_timer = KTProgressTimer::create(block(unit * 1.4f, unit * 1.4f, ktColor3B{90, 230, 140}));
    m_timer->setPosition(KTPoint(win.width * 0.55f, win.height * 0.78f));
    // The timer runs from 0 to 100 percent in two seconds, then back again, repeated.
    m_timer->runAction(KTRepeatForever::create(KTSequence::create(
        KTProgressFromTo::create(2, 0, 100), KTProgressFromTo::create(2, 100, 0), nullptr)));
    addChild(m_timer);
    // The streak uses the timer sprite's texture. Creation can fail, so the streak is added only
    // when present, and update does nothing without it.
    m_streak = KTMotionStreak::create(0.4f, 2, unit * 0.2f, ktColor3B{255, 255, 255},
                                      m_timer->getSprite()->getTexture());
    if (m_streak)
        addChild(m_streak);

    // Drawn above the other children at z 1; m_button receives the menu item for getButtonCentre.
    addChild(button(KTPoint(win.width * 0.75f, win.height * 0.7f), this,
                    menu_selector(DrawDemoNode::onSwitch), &m_button),
             1);
    scheduleUpdate();
    return true;
}

// The angle grows by 4 radians a second, about 1.57 s per lap, on a radius of 0.8 of the timer's
// content width around its position.
void DrawDemoNode::update(float dt) {
    if (!m_streak)
        return;
    m_angle += dt * 4;
    const KTPoint c = m_timer->getPosition();
    const float r = m_timer->getContentSize().width * 0.8f;
    m_streak->setPosition(KTPoint(c.x + r * std::cos(m_angle), c.y + r * std::sin(m_angle)));
}

// The item's position relative to its menu, which sits at this node's origin; it is zero when no
// button was stored.
KTPoint DrawDemoNode::getButtonCentre() const {
    return m_button ? m_button->getPosition() : KTPointZero;
}

void DrawDemoNode::onSwitch(KTObject*) {
    if (KTScene* next = secondScene())
        KTDirector::sharedDirector()->replaceScene(KTTransitionFade::create(kFade, next));
}

// Static, so it can be built without a demo node. The panel needs the frame to be in the sprite
// frame cache already and is skipped otherwise, or when its init fails.
KTScene* DrawDemoNode::secondScene() {
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    KTScene* scene = KTScene::create();
    SecondSceneLayer* layer = SecondSceneLayer::make();
    scene->addChild(layer);
    // A panel stretched from the demo button's frame, when the demo sheet is loaded.
    if (KTSpriteFrame* frame =
            KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("boxGuang_001.png")) {
        KTScale9Sprite* panel = KTScale9Sprite::create();
        if (panel->initWithSpriteFrame(frame)) {
            panel->setPreferredSize(KTSize(win.width * 0.6f, win.height * 0.5f));
            panel->setPosition(KTPoint(win.width / 2, win.height / 2));
            layer->addChild(panel);
        }
    }
    // The back button targets the layer itself, so the press runs SecondSceneLayer::back.
    layer->addChild(button(KTPoint(win.width / 2, win.height * 0.15f), layer,
                           menu_selector(SecondSceneLayer::back), nullptr));
    return scene;
}
