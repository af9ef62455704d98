/*
 * Builds small widgets on top of the engine's nodes: a menu that lets touches pass through and
 * drops a press once the finger drags away, a fixed-width number drawn from two atlases, a
 * horizontal marquee for text wider than its strip, and a label that shrinks until it fits. Each
 * class is made in two steps: new, then a private init or build. On failure the object is deleted
 * and null is returned; on success it is autoreleased. The marquee reads its label, cached widths
 * and timing fields in build, startScroll and resetScroll. With autoStart set, startScroll runs
 * inside build, before any timing setter can be called.
 */
#include "Classes/toolkit/CustomNodes.h"

#include <string>

#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/nodes/KTLayerColor.h"

using namespace kite;

namespace {
// How far a finger may travel from where it pressed before the press is dropped.
constexpr float kXMenuDragTolerance = 25.0f;
} // namespace

// The argument list must end with a null item; the sentinel attribute in the header has the
// compiler check this.
XMenu* XMenu::create(KTMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    XMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

XMenu* XMenu::createWithItems(KTMenuItem* firstItem, va_list args) {
    KTArray* items = nullptr;
    if (firstItem) {
        items = KTArray::create();
        // Items are collected up to the first null argument. With a null first item no array is
        // built, and createWithArray receives null.
        for (KTMenuItem* item = firstItem; item; item = va_arg(args, KTMenuItem*)) {
            items->addObject(item);
        }
    }
    return createWithArray(items);
}

// The caller gets an autoreleased menu, or null after the half-built one has been deleted.
XMenu* XMenu::createWithArray(KTArray* items) {
    auto* menu = new XMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

void XMenu::registerWithTouchDispatcher() {
    // Passing false means the touch is not swallowed, so delegates at lower priorities still
    // receive it.
    KTDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority(), false);
}

bool XMenu::ktTouchBegan(KTTouch* touch, KTEvent* event) {
    // The press point is kept in view coordinates so ktTouchMoved can measure the drag against it.
    touchBeganPoint = touch->getLocationInView();
    return KTMenu::ktTouchBegan(touch, event);
}

void XMenu::ktTouchMoved(KTTouch* touch, KTEvent*) {
    // The base class's moved handling never runs, so within the tolerance the selection does not
    // follow the finger to another item.
    if (ktpDistance(touchBeganPoint, touch->getLocationInView()) <= kXMenuDragTolerance) {
        return;
    }
    // The waiting state marks the press as abandoned, so ktTouchEnded will not activate any item;
    // unselecting clears the highlight at once.
    m_state = kKTMenuStateWaiting;
    if (m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem = nullptr;
    }
}

void XMenu::ktTouchEnded(KTTouch* touch, KTEvent* event) {
    // A press dropped by a drag ends here, without the base class firing the item.
    if (m_state == kKTMenuStateWaiting) {
        return;
    }
    KTMenu::ktTouchEnded(touch, event);
}

XLabelAltas* XLabelAltas::create(unsigned int digitCount, const char* zeroFile,
                                 const char* digitFile, const char* text, unsigned int itemWidth,
                                 unsigned int itemHeight, unsigned int startChar) {
    auto* label = new XLabelAltas();
    if (!label->init(digitCount, zeroFile, digitFile, text, itemWidth, itemHeight, startChar)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

namespace {
// Returns the zeros that fill the places the text leaves free. For 5 places and "42" this gives
// "000"; text of 5 or more characters gives none. text must not be null, and both callers check
// this first.
std::string zerosFor(unsigned int digitCount, const char* text) {
    size_t length = std::char_traits<char>::length(text);
    return length < digitCount ? std::string(digitCount - length, '0') : std::string();
}
} // namespace

bool XLabelAltas::init(unsigned int count, const char* zeroFile, const char* digitFile,
                       const char* text, unsigned int itemWidth, unsigned int itemHeight,
                       unsigned int startChar) {
    // Null file names or null text fail before any child label is made.
    if (!zeroFile || !digitFile || !text || !KTNode::init()) {
        return false;
    }
    digitCount = count;
    std::string zeros = zerosFor(count, text);
    // The node is as wide as count cells: 5 places of 20 points give 100.
    float width = static_cast<float>(itemWidth * count);
    float height = static_cast<float>(itemHeight);
    setContentSize(KTSize(width, height));
    digitLabel = KTLabelAtlas::create(text, digitFile, itemWidth, itemHeight, startChar);
    // The zero label maps its atlas from '0', so the zero atlas starts at that character.
    zeroLabel = KTLabelAtlas::create(zeros.c_str(), zeroFile, itemWidth, itemHeight, '0');
    if (!digitLabel || !zeroLabel) {
        return false;
    }
    // The digits hang from the right edge and the zeros from the left. With 5 places of 20 points
    // and "42", the digits cover 60 to 100 and the zeros cover 0 to 60.
    digitLabel->setAnchorPoint(KTPoint(1.0f, 0.5f));
    digitLabel->setPosition(KTPoint(width, height / 2.0f));
    zeroLabel->setAnchorPoint(KTPoint(0.0f, 0.5f));
    zeroLabel->setPosition(KTPoint(0.0f, height / 2.0f));
    addChild(digitLabel);
    addChild(zeroLabel);
    return true;
}

void XLabelAltas::setString(const char* text) {
    if (!text) {
        return;
    }
    digitLabel->setString(text);
    // The zeros are recounted against the stored place count. Text longer than that gets no zeros
    // and, being right-anchored, reaches past the left edge.
    zeroLabel->setString(zerosFor(digitCount, text).c_str());
}

XScrollTTF::XScrollTTF(KTLabelTTF* content, float viewWidth, int alignment, bool autoStart)
    : content(content), viewWidth(viewWidth), alignment(alignment), autoStart(autoStart) {}

XScrollTTF* XScrollTTF::create(KTLabelTTF* content, float viewWidth, int alignment, int mode,
                               bool autoStart) {
    // Only mode 0 is accepted, and a null label is refused before anything is allocated.
    if (mode != 0 || !content) {
        return nullptr;
    }
    auto* panel = new XScrollTTF(content, viewWidth, alignment, autoStart);
    if (!panel->build()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool XScrollTTF::build() {
    // The label's size at build time decides the strip's height and whether the text is wider than
    // the view.
    contentHeight = content->getContentSize().height;
    contentWidth = content->getContentSize().width;
    // The scroll view is first initialised at 200 by 200, then resized to viewWidth by the label's
    // height.
    if (!initWithViewSize(KTSize(200.0f, 200.0f), nullptr)) {
        return false;
    }
    setViewSize(KTSize(viewWidth, contentHeight));
    // The container is a transparent layer 100 points wider than the view, holding the label.
    container = KTLayerColor::create(ktc4(0, 0, 0, 0), viewWidth + 100.0f, contentHeight);
    container->setAnchorPoint(KTPoint(0.0f, 0.0f));
    container->setPosition(KTPoint(0.0f, 0.0f));
    setContainer(container);
    setAnchorPoint(KTPoint(0.0f, 0.0f));
    setContentSize(container->getContentSize());
    setDirection(extension::kKTScrollViewDirectionHorizontal);
    setContentOffset(KTPoint(0.0f, 0.0f), false);
    bool placed = true;
    // Text wider than the view is always left-aligned, whatever the alignment, because the marquee
    // runs from x 0.
    if (viewWidth < contentWidth || alignment == 0) {
        content->setAnchorPoint(KTPoint(0.0f, 0.0f));
        content->setPosition(KTPoint(0.0f, 0.0f));
    } else if (alignment == 1) {
        content->setAnchorPoint(KTPoint(0.5f, 0.0f));
        content->setPosition(KTPoint(viewWidth * 0.5f, 0.0f));
    } else if (alignment == 2) {
        content->setAnchorPoint(KTPoint(1.0f, 0.0f));
        content->setPosition(KTPoint(viewWidth, 0.0f));
    } else {
        placed = false;
    }
    if (placed) {
        container->addChild(content);
    }
    // Touches are off, so the strip cannot be dragged; only the marquee actions move the text.
    setTouchEnabled(false);
    if (autoStart) {
        startScroll();
    }
    return true;
}

void XScrollTTF::startScroll() {
    // The width is read again because the label's text may have changed since build.
    contentWidth = content->getContentSize().width;
    if (viewWidth >= contentWidth) {
        return;
    }
    float cw = contentWidth;
    float w = viewWidth;
    auto length = static_cast<float>(std::char_traits<char>::length(content->getString()));
    float fontSize = content->getFontSize();
    // Durations come from the character count, not the pixel width. For 40 characters at speed 8,
    // t1 = 5 s; with a 200-point view and font size 20, t2 = (40 + 10) / 8 = 6.25 s. With the
    // divisor at its default 1000000, t3 is 0.00005 s, so the return is a jump.
    float t1 = length / static_cast<float>(speed);
    float t2 = (length + w / fontSize) / static_cast<float>(speed);
    float t3 = (length + w / fontSize) / static_cast<float>(jumpDivisor);

    // Earlier marquee actions are stopped so a restart does not stack moves, and the text goes
    // back to x 0.
    content->stopAllActions();
    content->setAnchorPoint(KTPoint(0.0f, 0.0f));
    content->setPosition(KTPoint(0.0f, 0.0f));
    // The first pass starts with the text at x 0 and moves it left by cw until its right edge
    // meets the view's left edge (x = -cw). It then jumps right by cw + w to x = w, just past the
    // right edge.
    KTFiniteTimeAction* firstPass = KTSequence::create(
        KTMoveBy::create(t1, KTPoint(-cw, 0.0f)), KTDelayTime::create(startDelay),
        KTMoveBy::create(t3, KTPoint(cw + w, 0.0f)), KTDelayTime::create(endDelay), nullptr);
    // Every later pass runs from x = w to x = -cw and jumps back to w, so after the first the text
    // always enters from the right.
    KTFiniteTimeAction* pass = KTSequence::create(
        KTMoveBy::create(t2, KTPoint(-(w + cw), 0.0f)), KTDelayTime::create(startDelay),
        KTMoveBy::create(t3, KTPoint(cw + w, 0.0f)), KTDelayTime::create(endDelay), nullptr);
    // The loop stops after 999 repeats of the later pass.
    content->runAction(KTSequence::create(firstPass, KTRepeat::create(pass, 999), nullptr));
}

void XScrollTTF::resetScroll() {
    // This uses the width cached by build or the last startScroll; text that fits is left where
    // its alignment put it.
    if (viewWidth < contentWidth) {
        content->stopAllActions();
        content->setAnchorPoint(KTPoint(0.0f, 0.0f));
        content->setPosition(KTPoint(0.0f, 0.0f));
    }
}

KTLabelTTF* createFittedLabel(const std::string& text, const char* font, float size, float width,
                              const KTSize& room) {
    // Alignment 1 centres the text, and a zero height lets the label grow as tall as the wrapped
    // text needs.
    KTLabelTTF* label = KTLabelTTF::create(text.c_str(), font, size, KTSize(width, 0), 1);
    constexpr float kSmallest = 11;
    // The first retry keeps the given size but wraps at the room's width; each later one is a
    // point smaller. From 14 the sizes tried are 14, 13, 12 and 11, and the result may still be
    // taller than the room. A start size below 11 gets no retry, and a failed create ends the loop
    // returning null.
    for (float points = size;
         label && label->getContentSize().height > room.height && points >= kSmallest;
         points -= 1) {
        label = KTLabelTTF::create(text.c_str(), font, points, KTSize(room.width, 0), 1);
    }
    return label;
}
