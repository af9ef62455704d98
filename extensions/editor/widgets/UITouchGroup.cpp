/*
 * Hosts a tree of widgets under one root widget and routes single touches into it. On touch began,
 * checkTouchEvent searches the tree children-first and topmost-first. It stops at the first widget
 * that claims the touch and records that widget if it reports a hit, and the layer claims the
 * touch only when something was recorded. Moves go to each recorded widget, and end or cancel
 * drain the list while sending the final callback. init must succeed before widgets are added,
 * because it creates both the root and the list.
 */
#include "extensions/editor/widgets/UITouchGroup.h"

#include "extensions/editor/widgets/UIWidget.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::ui {

TouchGroup::~TouchGroup() {
    if (m_selectedWidgets)
        m_selectedWidgets->removeAllObjects();
    KT_SAFE_RELEASE(m_selectedWidgets);
    KT_SAFE_RELEASE(m_rootWidget);
}

TouchGroup* TouchGroup::create() {
    return ktCreate<TouchGroup>();
}

// If either factory returns null, init fails before anything is retained; otherwise both are
// retained here and released in the destructor.
bool TouchGroup::init() {
    if (!KTLayer::init())
        return false;
    m_selectedWidgets = KTArray::create();
    m_rootWidget = Widget::create();
    if (!m_selectedWidgets || !m_rootWidget)
        return false;
    m_selectedWidgets->retain();
    m_rootWidget->retain();
    addChild(m_rootWidget);
    return true;
}

void TouchGroup::onEnter() {
    setTouchMode(kKTTouchesOneByOne);
    setTouchEnabled(true);
    KTLayer::onEnter();
}

void TouchGroup::onExit() {
    setTouchEnabled(false);
    KTLayer::onExit();
}

void TouchGroup::onEnterTransitionDidFinish() {
    KTLayer::onEnterTransitionDidFinish();
}

void TouchGroup::addWidget(Widget* widget) {
    m_rootWidget->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    m_rootWidget->removeChild(widget);
}

void TouchGroup::clear() {
    m_rootWidget->removeAllChildren();
}

// Children are tried last to first, so the widget highest in sorted child order wins, and a parent
// is asked only after no descendant claimed. Example: with children A then B both under the
// finger, B is tried first and, if hit, A and the root are never asked.
bool TouchGroup::checkTouchEvent(Widget* root, KTTouch* touch, KTEvent* event) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH_REVERSE(root->getChildren(), obj) {
        auto* child = dynamic_cast<Widget*>(obj);
        if (child && checkTouchEvent(child, touch, event))
            return true;
    }
    bool claimed = root->onTouchBegan(touch, event);
    if (root->isHitted()) {
        m_selectedWidgets->addObject(root);
        return true;
    }
    return claimed;
}

bool TouchGroup::ktTouchBegan(KTTouch* touch, KTEvent* event) {
    checkTouchEvent(m_rootWidget, touch, event);
    return m_selectedWidgets->count() > 0;
}

void TouchGroup::ktTouchMoved(KTTouch* touch, KTEvent* event) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_selectedWidgets, obj) {
        static_cast<Widget*>(obj)->onTouchMoved(touch, event);
    }
}

// The front entry is removed before its callback runs, and the loop stops at the starting count or
// when the list empties.
void TouchGroup::ktTouchEnded(KTTouch* touch, KTEvent* event) {
    unsigned int length = m_selectedWidgets->count();
    for (unsigned int i = 0; i < length && m_selectedWidgets->count() > 0; ++i) {
        auto* widget = static_cast<Widget*>(m_selectedWidgets->objectAtIndex(0));
        // Kept alive through its callback, which may take it out of the tree.
        widget->retain();
        m_selectedWidgets->removeObjectAtIndex(0);
        widget->onTouchEnded(touch, event);
        widget->release();
    }
}

void TouchGroup::ktTouchCancelled(KTTouch* touch, KTEvent* event) {
    unsigned int length = m_selectedWidgets->count();
    for (unsigned int i = 0; i < length && m_selectedWidgets->count() > 0; ++i) {
        auto* widget = static_cast<Widget*>(m_selectedWidgets->objectAtIndex(0));
        widget->retain();
        m_selectedWidgets->removeObjectAtIndex(0);
        widget->onTouchCancelled(touch, event);
        widget->release();
    }
}

} // namespace kite::ui
