/*
 * Exercises the engine's menu and menu-item classes by feeding synthetic touches through the
 * director's touch dispatcher and checking what the items record. Probe items and the Behind layer
 * append tokens to the shared log string, and each test compares that string with an expected
 * sequence; Target counts callback calls instead. SetUp pushes an autorelease pool, sizes the
 * window, and builds a retained scene plus three touches, each in its own set. Tests add their
 * nodes and then call run() to enter the scene. TearDown exits the scene if it is still running,
 * drops every touch delegate, pops the pool and purges the caches.
 */
#include <gtest/gtest.h>

#include <string>

#include "kitetest/GLTestContext.h"

#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/base/KTSet.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

// Points at the current fixture's log only between SetUp and TearDown; Probe and Behind
// dereference it unchecked, so they must only be driven inside a test.
std::string* g_log = nullptr;

// An item that writes what happens to it into the log.
class Probe : public KTMenuItem {
public:
    // The item has no target or selector, so activating it only logs. With the default centre
    // anchor a 50×50 item at x spans x-25..x+25 (100 gives 75..125). autorelease leaves it to the
    // pool pushed in SetUp.
    static Probe* make(const char* name, float x, float y, float w = 50, float h = 50) {
        Probe* p = new Probe();
        p->initWithTarget(nullptr, nullptr);
        p->name = name;
        p->setContentSize(KTSize(w, h));
        p->setPosition(KTPoint(x, y));
        p->autorelease();
        return p;
    }
    void selected() override {
        KTMenuItem::selected();
        *g_log += name + ".sel ";
    }
    void unselected() override {
        KTMenuItem::unselected();
        *g_log += name + ".unsel ";
    }
    // Logs only when enabled but still calls the base, so the log shows whether a real callback
    // would have fired.
    void activate() override {
        if (isEnabled())
            *g_log += name + ".act ";
        KTMenuItem::activate();
    }
    std::string name;
};

// A layer behind the menu that claims every touch it is offered.
class Behind : public KTLayer {
public:
    // Returning true claims the touch, so whichever of this layer and the menu the dispatcher asks
    // first keeps the touch from the other.
    bool ktTouchBegan(KTTouch*, KTEvent*) override {
        *g_log += "behind ";
        return true;
    }
    void ktTouchEnded(KTTouch*, KTEvent*) override {}
};

// The receiver of menu callbacks.
class Target : public KTObject {
public:
    void clicked(KTObject* sender) {
        ++clicks;
        last = sender;
        // Removing the sender from inside its own callback checks that the menu copes with an item
        // vanishing mid-activation.
        if (removeSender)
            static_cast<KTNode*>(sender)->removeFromParentAndCleanup(true);
    }
    int clicks = 0;
    KTObject* last = nullptr;
    bool removeSender = false;
};

class MenuTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        g_log = &log;
        // Pushed before anything is created so every autoreleased object in the test lands in this
        // pool and lives until TearDown pops it.
        KTPoolManager::sharedPoolManager()->push();
        KTConfiguration::sharedConfiguration()->gatherGPUInfo();
        director = KTDirector::sharedDirector();
        // The menu takes the window size as its content size, which is why the first test expects
        // 800×480 and a centre of 400,240.
        director->setWinSize(KTSize(kitetest::kGLTestWidth, kitetest::kGLTestHeight));
        director->setProjection(kKTDirectorProjection2D);
        scene = KTScene::create();
        // create autoreleases, so the scene is retained here to outlive the pool and is released
        // in TearDown.
        scene->retain();
        for (int i = 0; i < 3; ++i) {
            // One touch per set so each finger id can be dispatched alone; both are released in
            // TearDown.
            touches[i] = new KTTouch();
            sets[i] = new KTSet();
            sets[i]->addObject(touches[i]);
        }
    }
    void TearDown() override {
        // Some tests never call run(), and one exits the scene itself, so onExit is only called
        // when the scene is still running.
        if (scene->isRunning())
            scene->onExit();
        scene->release();
        // Removes the dispatcher's pointers to delegates before the pool pop frees them.
        director->getTouchDispatcher()->removeAllDelegates();
        for (int i = 0; i < 3; ++i) {
            sets[i]->release();
            touches[i]->release();
        }
        KTPoolManager::sharedPoolManager()->pop();
        KTTextureCache::purgeSharedTextureCache();
        KTShaderCache::purgeSharedShaderCache();
        ktGLInvalidateStateCache();
        g_log = nullptr;
    }
    void run() { scene->onEnter(); }
    // Menus sit at the window centre; placed at the origin their items use window coordinates.
    static KTMenu* atOrigin(KTMenu* menu) {
        menu->setPosition(KTPointZero);
        return menu;
    }

    // Touch phases at GL coordinates (origin bottom left).
    void began(float x, float y, int id = 0) { send(0, x, y, id); }
    void moved(float x, float y, int id = 0) { send(1, x, y, id); }
    void ended(float x, float y, int id = 0) { send(2, x, y, id); }
    void cancelled(float x, float y, int id = 0) { send(3, x, y, id); }
    // Phase 0 to 2 map to began, moved and ended; any other value is dispatched as cancelled. id
    // must be 0..2 because only three touches exist.
    void send(int phase, float x, float y, int id) {
        // The touch stores view coordinates with y from the top, so GL y=100 becomes 480-100=380
        // in the 480-high window.
        touches[id]->setTouchInfo(id, x, kitetest::kGLTestHeight - y);
        KTTouchDispatcher* d = director->getTouchDispatcher();
        switch (phase) {
            case 0:
                d->touchesBegan(sets[id], nullptr);
                break;
            case 1:
                d->touchesMoved(sets[id], nullptr);
                break;
            case 2:
                d->touchesEnded(sets[id], nullptr);
                break;
            default:
                d->touchesCancelled(sets[id], nullptr);
                break;
        }
    }

    std::string log;
    KTDirector* director = nullptr;
    KTScene* scene = nullptr;
    KTTouch* touches[3] = {};
    KTSet* sets[3] = {};
};

} // namespace

TEST_F(MenuTest, NewMenuCoversTheWindowAtMenuPriority) {
    KTMenu* menu = KTMenu::create();
    // A menu claims touches one at a time at priority -128, ahead of layers left at a higher
    // number.
    EXPECT_EQ(menu->getTouchPriority(), -128);
    EXPECT_EQ(menu->getTouchMode(), kKTTouchesOneByOne);
    EXPECT_TRUE(menu->isTouchEnabled());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->getContentSize().equals(KTSize(800, 480)));
    EXPECT_TRUE(menu->getAnchorPoint().equals(KTPoint(0.5f, 0.5f)));
    EXPECT_TRUE(menu->getPosition().equals(KTPoint(400, 240)));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());

    Probe* a = Probe::make("a", 0, 0);
    a->setTag(7);
    Probe* b = Probe::make("b", 0, 0);
    KTMenu* listed = KTMenu::create(a, b, nullptr);
    EXPECT_EQ(listed->getChildrenCount(), 2u);
    // Items passed to create get z-orders in argument order while their tags are kept.
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    EXPECT_EQ(a->getTag(), 7);
    EXPECT_EQ(KTMenu::create(nullptr)->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ActivatesTheItemUnderTheFingerWhenItLifts) {
    // Trace for "press a, release on b": the touch begins at 100, inside a's 75..125, so a is
    // selected. Moving to 300 unselects a and selects b (275..325). Ending there unselects b and
    // activates it.
    Probe* a = Probe::make("a", 100, 100); // anchor centre: 75..125
    Probe* b = Probe::make("b", 300, 100);
    scene->addChild(atOrigin(KTMenu::create(a, b, nullptr)));
    Behind* behind = new Behind();
    behind->init();
    behind->setTouchEnabled(true);
    behind->setTouchMode(kKTTouchesOneByOne);
    scene->addChild(behind);
    behind->release();
    run();

    struct Case {
        const char* name;
        float beginX, moveX, endX;
        const char* expected;
    };
    // "slide off" moves to 200, between both boxes, so nothing stays selected and nothing
    // activates. "outside every item" begins at 200, so the menu does not claim the touch and
    // Behind gets it.
    const Case cases[] = {
        {"press and release on a", 100, 110, 110, "a.sel a.unsel a.act "},
        {"press a, release on b", 100, 300, 300, "a.sel a.unsel b.sel b.unsel b.act "},
        {"press a, slide off", 100, 200, 200, "a.sel a.unsel "},
        {"edges are inclusive", 75, 125, 125, "a.sel a.unsel a.act "},
        {"outside every item goes on behind", 200, 210, 210, "behind "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case completes its touch, so only the log needs resetting between cases.
        log.clear();
        began(c.beginX, 100);
        moved(c.moveX, 100);
        ended(c.endX, 100);
        EXPECT_EQ(log, c.expected);
    }

    // Cancelling unselects without activating.
    log.clear();
    began(100, 100);
    cancelled(100, 100);
    EXPECT_EQ(log, "a.sel a.unsel ");
}

TEST_F(MenuTest, OneFingerAtATime) {
    Probe* a = Probe::make("a", 100, 100);
    Probe* b = Probe::make("b", 300, 100);
    KTMenu* menu = atOrigin(KTMenu::create(a, b, nullptr));
    scene->addChild(menu);
    run();
    began(100, 100, 0);
    // Finger 1 lands on b while finger 0 tracks a; the menu ignores it, so only a is logged.
    began(300, 100, 1);
    EXPECT_EQ(log, "a.sel ");
    EXPECT_EQ(menu->getState(), kKTMenuStateTrackingTouch);
    ended(100, 100, 0);
    EXPECT_EQ(menu->getState(), kKTMenuStateWaiting);
}

TEST_F(MenuTest, HandlerPriorityPutsTheMenuBehindALayer) {
    Probe* a = Probe::make("a", 100, 100);
    KTMenu* menu = atOrigin(KTMenu::create(a, nullptr));
    scene->addChild(menu);
    Behind* behind = new Behind();
    behind->init();
    behind->setTouchMode(kKTTouchesOneByOne);
    // -200 is ahead of the menu's -128, so Behind claims the touch first.
    behind->setTouchPriority(-200);
    behind->setTouchEnabled(true);
    scene->addChild(behind);
    behind->release();
    run();
    began(100, 100);
    EXPECT_EQ(log, "behind ");
    // Finishes Behind's claimed touch before the priorities are changed.
    ended(100, 100);
    log.clear();
    behind->setTouchEnabled(false);
    // -300 puts the menu ahead of Behind, and the second touch reaches a.
    menu->setHandlerPriority(-300);
    behind->setTouchEnabled(true);
    began(100, 100);
    EXPECT_EQ(log, "a.sel ");
}

TEST_F(MenuTest, HiddenDisabledOrUnreachableItemsAreNotHit) {
    Probe* hidden = Probe::make("hidden", 100, 100);
    hidden->setVisible(false);
    Probe* off = Probe::make("off", 300, 100);
    off->setEnabled(false);
    KTNode* holder = KTNode::create();
    KTMenu* menu = atOrigin(KTMenu::create(hidden, off, nullptr));
    holder->addChild(menu);
    scene->addChild(holder);
    run();
    began(100, 100);
    ended(100, 100);
    began(300, 100);
    ended(300, 100);
    EXPECT_EQ(log, "");

    // A disabled item never activates, even when asked directly.
    Target target;
    off->setTarget(&target, menu_selector(Target::clicked));
    off->activate();
    EXPECT_EQ(target.clicks, 0);

    off->setEnabled(true);
    // A hidden ancestor, and then a disabled menu, stop hits even on an enabled item. Nothing
    // claims these touches, so they need no matching ended.
    holder->setVisible(false);
    began(300, 100);
    EXPECT_EQ(log, "");
    holder->setVisible(true);
    menu->setEnabled(false);
    began(300, 100);
    EXPECT_EQ(log, "");
    menu->setEnabled(true);
    began(300, 100);
    EXPECT_EQ(log, "off.sel ");
}

TEST_F(MenuTest, HitsFollowTheMenusPlaceInTheScene) {
    // Item box 10..30 in the menu; the menu's parent is moved by 200 and scaled by 2.
    Probe* a = Probe::make("a", 20, 20, 20, 20);
    KTNode* holder = KTNode::create();
    holder->setAnchorPoint(KTPointZero);
    holder->setPosition(KTPoint(200, 0));
    holder->setScale(2.0f);
    holder->addChild(atOrigin(KTMenu::create(a, nullptr)));
    scene->addChild(holder);
    run();
    began(215, 40);
    EXPECT_EQ(log, "");
    began(250, 40);
    EXPECT_EQ(log, "a.sel ");
    // rect() is in the menu's space, unaffected by the holder's move and scale.
    EXPECT_TRUE(a->rect().equals(KTRect(10, 10, 20, 20)));
}

TEST_F(MenuTest, CallsTheTargetAndSurvivesItemsRemovedOnTheWay) {
    Target target;
    KTMenuItem* item = KTMenuItem::create(&target, menu_selector(Target::clicked));
    item->setContentSize(KTSize(40, 40));
    item->setPosition(KTPoint(100, 100));
    KTMenu* menu = atOrigin(KTMenu::create(item, nullptr));
    scene->addChild(menu);
    run();
    began(100, 100);
    ended(100, 100);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(target.last, item);

    // The callback removes its own item.
    target.removeSender = true;
    began(100, 100);
    ended(100, 100);
    EXPECT_EQ(target.clicks, 2);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);

    // An item removed while selected is forgotten; leaving the scene unselects.
    Probe* p = Probe::make("p", 100, 100);
    menu->addChild(p);
    began(100, 100);
    // Removed mid-touch, the selected item is forgotten before the touch ends.
    menu->removeChild(p, true);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    ended(100, 100);
    Probe* q = Probe::make("q", 100, 100);
    menu->addChild(q);
    log.clear();
    began(100, 100);
    // Leaving the scene mid-touch unselects q and returns the menu to waiting; TearDown then skips
    // onExit because the scene is no longer running.
    scene->onExit();
    EXPECT_EQ(log, "q.sel q.unsel ");
    EXPECT_EQ(menu->getState(), kKTMenuStateWaiting);
}

TEST_F(MenuTest, LabelItemGreysOutWhileDisabled) {
    KTSprite* label = KTSprite::create();
    label->setTextureRect(KTRect(0, 0, 60, 20));
    label->setColor(ktColor3B{10, 200, 30});
    KTMenuItemLabel* item = KTMenuItemLabel::create(label);
    EXPECT_EQ(item->getLabel(), label);
    EXPECT_TRUE(item->getContentSize().equals(KTSize(60, 20)));
    EXPECT_TRUE(label->getAnchorPoint().equals(KTPointZero));
    item->setEnabled(false);
    // A disabled label item turns its label grey (126,126,126) and refuses selection; enabling it
    // restores the colour the label had before.
    EXPECT_TRUE(ktc3BEqual(label->getColor(), ktColor3B{126, 126, 126}));
    item->selected();
    EXPECT_FALSE(item->isSelected());
    item->setEnabled(true);
    EXPECT_TRUE(ktc3BEqual(label->getColor(), ktColor3B{10, 200, 30}));

    KTSprite* other = KTSprite::create();
    // Replacing the label removes the old one from the item and makes the new one its child.
    item->setLabel(other);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), item);
}

TEST_F(MenuTest, LabelItemZoomsFromItsSavedScale) {
    KTSprite* label = KTSprite::create();
    label->setTextureRect(KTRect(0, 0, 60, 20));
    Target target;
    KTMenuItemLabel* item = KTMenuItemLabel::create(label, &target, menu_selector(Target::clicked));
    // 2.0 is the saved scale that zooms start from and return to.
    item->setScale(2.0f);
    scene->addChild(item);
    run();
    KTActionManager* actions = director->getActionManager();
    item->selected();
    actions->update(0.05f);
    item->selected();      // again, mid-zoom: the zoom restarts from the saved scale
    actions->update(0.2f); // a restarted action's first step applies progress 0
    actions->update(0.2f);
    // 2.4 is 1.2 times the saved 2.0. The restart therefore zoomed from the saved scale, not from
    // the partly zoomed scale left after the first 0.05 s.
    EXPECT_FLOAT_EQ(item->getScale(), 2.4f);
    // Activation snaps back to the saved scale, stops the zoom and calls the target.
    item->activate();
    EXPECT_FLOAT_EQ(item->getScale(), 2.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(target.clicks, 1);
    item->selected();
    actions->update(0.2f);
    item->unselected();
    actions->update(0.2f);
    EXPECT_FLOAT_EQ(item->getScale(), 2.0f);
}

TEST_F(MenuTest, SpriteItemSwapsItsImages) {
    KTSprite* normal = KTSprite::create();
    normal->setTextureRect(KTRect(0, 0, 30, 10));
    KTSprite* pressed = KTSprite::create();
    KTSprite* disabled = KTSprite::create();
    KTMenuItemSprite* item = KTMenuItemSprite::create(normal, pressed, disabled);
    EXPECT_TRUE(item->getContentSize().equals(KTSize(30, 10)));
    EXPECT_EQ(item->getChildByTag(kKTNormalTag), normal);
    EXPECT_EQ(item->getChildByTag(kKTSelectedTag), pressed);
    EXPECT_EQ(item->getChildByTag(kKTDisableTag), disabled);
    auto shown = [&]() {
        return std::string(normal->isVisible() ? "N" : "") + (pressed->isVisible() ? "S" : "") +
               (disabled->isVisible() ? "D" : "");
    };
    // Exactly one image is visible at a time: selection shows the selected image, and disabling
    // shows the disabled one.
    EXPECT_EQ(shown(), "N");
    item->selected();
    EXPECT_EQ(shown(), "S");
    item->unselected();
    EXPECT_EQ(shown(), "N");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "D");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "N");

    // One sprite as normal and selected image serves only as the normal image.
    KTSprite* both = KTSprite::create();
    // The same sprite given as normal and selected image is kept only as the normal image, so it
    // stays visible when selected or disabled.
    KTMenuItemSprite* same = KTMenuItemSprite::create(both, both);
    EXPECT_EQ(same->getSelectedImage(), nullptr);
    same->selected();
    EXPECT_TRUE(both->isVisible());
    same->setEnabled(false);
    EXPECT_TRUE(both->isVisible());
    // Once set, the normal image is not dropped for nothing.
    same->setNormalImage(nullptr);
    EXPECT_EQ(same->getNormalImage(), both);
}

TEST_F(MenuTest, ImageItemLoadsItsImagesFromFiles) {
    // The white texture is cached under a key that the image item can load like a file.
    KTSprite::create();
    KTMenuItemImage* item = KTMenuItemImage::create(kKTSpriteWhiteTextureKey, "missing.png");
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    // 2×2 is the size of the cached white texture. "missing.png" yields no selected image rather
    // than a failure.
    EXPECT_TRUE(item->getContentSize().equals(KTSize(2, 2)));
    KTMenuItemImage* empty = KTMenuItemImage::create();
    EXPECT_EQ(empty->getNormalImage(), nullptr);
}
