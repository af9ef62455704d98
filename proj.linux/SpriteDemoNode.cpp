/*
 * Builds a demo node with eight walkers pacing along the bottom of the window, plus a menu button
 * whose clicks are counted in a digit label and make every walker jump. init loads two sprite
 * sheets into the shared frame cache and gathers the walk frames. All walkers go into one batch
 * node that shares the first frame's texture. The counter's texture is generated from the
 * statistics glyph image and stored in the texture cache under a key. onButton updates m_clicks,
 * the counter and the walkers, and skips any part whose node could not be built.
 */
#include "proj.linux/SpriteDemoNode.h"

#include <cstdio>

#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTEaseSineInOut.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTStatsGlyphs.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/platform/KTImage.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

const char* const kWalkerSheet = "images/Plist/sheyingshi.plist";
const char* const kButtonSheet = "images/Plist/boxGuang.plist";
const char* const kDigitsKey = "demo_digits";

} // namespace

SpriteDemoNode* SpriteDemoNode::create() {
    auto* node = new SpriteDemoNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SpriteDemoNode::init() {
    if (!KTNode::init())
        return false;
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    KTSpriteFrameCache* frames = KTSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kWalkerSheet);
    frames->addSpriteFramesWithFile(kButtonSheet);

    // Walkers: one batch, one draw call, each with its own pace.
    KTArray* walk = KTArray::create();
    char name[32];
    // Looks up frames sheyingshi_001.png to sheyingshi_008.png and skips any frame the sheet
    // lacks, so the animation may end up with fewer frames.
    for (int i = 1; i <= 8; ++i) {
        snprintf(name, sizeof name, "sheyingshi_%03d.png", i);
        if (KTSpriteFrame* f = frames->spriteFrameByName(name))
            walk->addObject(f);
    }
    auto* first = walk->count() > 0 ? static_cast<KTSpriteFrame*>(walk->objectAtIndex(0)) : nullptr;
    // A batch draws sprites of a single texture, so it takes the first frame's texture. With no
    // frames there is no batch and no walkers, and onButton returns early.
    m_batch = first ? KTSpriteBatchNode::createWithTexture(first->getTexture()) : nullptr;
    if (m_batch) {
        addChild(m_batch, 0);
        // Each frame shows for 0.1 s, so eight frames loop every 0.8 s.
        KTAnimation* animation = KTAnimation::createWithSpriteFrames(walk, 0.1f);
        for (int i = 0; i < kWalkerCount; ++i) {
            KTSprite* walker = KTSprite::createWithSpriteFrame(first);
            if (!walker)
                continue;
            // Each walker sits a little higher than the one before: walker 0 at 7% of the height,
            // walker 7 at 21%.
            float y = win.height * (0.07f + 0.02f * i);
            float left = win.width * 0.08f, right = win.width * 0.92f;
            // Walkers start spread evenly from the left bound. For example, an 800-wide window
            // gives left 64 and right 736, so walker 4 starts at 64 + 672 * 4 / 8 = 400.
            walker->setPosition(KTPoint(left + (right - left) * i / kWalkerCount, y));
            walker->setScale(0.6f);
            // Higher i gets a lower z, so the lower walkers are drawn on top of the higher ones.
            m_batch->addChild(walker, kWalkerCount - i);
            // Each leg lasts from 2.0 s for walker 0 up to 4.1 s for walker 7, so the walkers
            // drift out of step.
            float pace = 2.0f + 0.3f * i;
            // Every other walker sets off to the left first.
            KTPoint there(i % 2 ? left : right, y), back(i % 2 ? right : left, y);
            walker->runAction(KTRepeatForever::create(KTSequence::create(
                KTEaseSineInOut::create(KTMoveTo::create(pace, there)),
                KTEaseSineInOut::create(KTMoveTo::create(pace, back)), nullptr)));
            // The frame animation is a second action running at the same time as the moves, and it
            // also repeats forever.
            walker->runAction(KTRepeatForever::create(KTAnimate::create(animation)));
        }
    } else {
        KTLog("sprite demo: %s has no walker frames", kWalkerSheet);
    }

    // The button and its click counter, drawn from the statistics digits.
    KTSprite* normal = KTSprite::createWithSpriteFrameName("boxGuang_001.png");
    // Both frames come from the button sheet loaded above. Without the normal frame there is no
    // button, no menu and no m_button, and getButtonCentre then returns the origin.
    KTSprite* pressed = KTSprite::createWithSpriteFrameName("boxGuang_003.png");
    if (normal) {
        if (pressed)
            pressed->setColor(ktColor3B{255, 200, 120});
        KTMenuItemSprite* button = KTMenuItemSprite::create(
            normal, pressed, this, menu_selector(SpriteDemoNode::onButton));
        button->setPosition(KTPoint(win.width * 0.9f, win.height * 0.85f));
        m_button = button;
        m_menu = KTMenu::create(button, nullptr);
        // The menu sits at the origin so that the button's position applies unshifted within this
        // node.
        m_menu->setPosition(KTPointZero);
        addChild(m_menu, 1);
    }
    KTImage* image = new KTImage();
    KTTexture2D* digits = nullptr;
    if (ktStatsGlyphImage(image))
        digits = KTTextureCache::sharedTextureCache()->addUIImage(image, kDigitsKey);
    // The image is released here whether or not the cache made a texture from it.
    image->release();
    if (digits) {
        m_counter =
            KTLabelAtlas::create("0", kDigitsKey, kKTStatsGlyphWidth, kKTStatsGlyphHeight, '.');
        if (m_counter) {
            m_counter->setAnchorPoint(KTPoint(1, 0.5f));
            // Anchored at its right edge 60 points left of the button, so a longer count grows to
            // the left.
            m_counter->setPosition(KTPoint(win.width * 0.9f - 60, win.height * 0.85f));
            addChild(m_counter, 1);
        }
    }
    return true;
}

KTPoint SpriteDemoNode::getButtonCentre() const {
    return m_button ? m_button->getPosition() : KTPointZero;
}

void SpriteDemoNode::onButton(KTObject*) {
    ++m_clicks;
    if (m_counter) {
        char text[16];
        snprintf(text, sizeof text, "%d", m_clicks);
        m_counter->setString(text);
    }
    if (!m_batch)
        return;
    KTObject* obj = nullptr;
    // A jump with zero offset: each walker rises 40 points once in half a second and lands where
    // its ongoing moves would have it.
    KTARRAY_FOREACH(m_batch->getChildren(), obj) {
        static_cast<KTNode*>(obj)->runAction(KTJumpBy::create(0.5f, KTPointZero, 40.0f, 1));
    }
}
