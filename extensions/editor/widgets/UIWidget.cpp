/*
 * Implements the widget base: a node that records widget children in m_widgetChildren and purely
 * visual children in m_nodes, both also attached to the node tree, so widget walks such as
 * enabling, sizing, cloning and the touch search see only widgets. The logical size m_size is
 * taken from getContentSize or from m_customSize depending on m_ignoreSize. A size change cascades
 * through onSizeChanged to each widget child's updateSizeAndPosition, which recomputes percent or
 * absolute values against the parent. A touch runs through began, moved, ended or cancelled; each
 * step updates focus and the press look, passes the event up through interceptTouchEvent and fires
 * the one registered listener.
 */
#include "extensions/editor/widgets/UIWidget.h"

#include "extensions/editor/widgets/UILayout.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/input/KTTouch.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite::ui {

Widget::Widget() = default;

// addTouchEventListener does not retain its target, so the listener is only cleared here; the
// three containers are emptied and released, dropping their references to children, render nodes
// and layout parameters.
Widget::~Widget() {
    m_touchEventListener = nullptr;
    m_touchEventSelector = nullptr;
    if (m_widgetChildren)
        m_widgetChildren->removeAllObjects();
    KT_SAFE_RELEASE(m_widgetChildren);
    KT_SAFE_RELEASE(m_layoutParameterDictionary);
    if (m_nodes)
        m_nodes->removeAllObjects();
    KT_SAFE_RELEASE(m_nodes);
}

Widget* Widget::create() {
    return ktCreate<Widget>();
}

// Each container is retained right after creation; the result is false if any factory returned
// null, and whatever was retained is still released by the destructor.
bool Widget::createWidgetContainers() {
    m_widgetChildren = KTArray::create();
    KT_SAFE_RETAIN(m_widgetChildren);
    m_layoutParameterDictionary = KTDictionary::create();
    KT_SAFE_RETAIN(m_layoutParameterDictionary);
    m_nodes = KTArray::create();
    KT_SAFE_RETAIN(m_nodes);
    return m_widgetChildren && m_layoutParameterDictionary && m_nodes;
}

// initRenderer runs only after the containers exist, so any addChild or addNode it makes is
// recorded. setBright(true) then resets the style and fires onPressStateChangedToNormal.
// ignoreContentAdaptWithSize(true) flips the default false flag, so the logical size is taken from
// getContentSize.
bool Widget::init() {
    if (!KTNode::init() || !createWidgetContainers())
        return false;
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(KTPoint(0.5f, 0.5f));
    return true;
}

// Size and position are recomputed against whatever parent the widget is attached to before the
// base enter logic runs, so percent values apply as soon as the widget is attached.
void Widget::onEnter() {
    updateSizeAndPosition();
    KTNode::onEnter();
}

void Widget::onExit() {
    unscheduleUpdate();
    KTNode::onExit();
}

// A disabled widget is skipped by the visit, which hides it together with its whole subtree of
// widgets and render nodes.
void Widget::visit() {
    if (m_enabled)
        KTNode::visit();
}

// Children

void Widget::addChild(KTNode* child) {
    if (child)
        addChild(child, child->getZOrder(), child->getTag());
}

void Widget::addChild(KTNode* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->getTag());
}

// Every addChild overload ends here: the child joins the node tree and is also recorded in
// m_widgetChildren, which getChildren returns; a null child is ignored.
void Widget::addChild(KTNode* child, int zOrder, int tag) {
    if (!child)
        return;
    KTNode::addChild(child, zOrder, tag);
    m_widgetChildren->addObject(child);
}

// Only children added through addChild are searched, and render nodes are found through
// getNodeByTag instead; the first match in the list's order is returned.
KTNode* Widget::getChildByTag(int tag) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        auto* node = static_cast<KTNode*>(obj);
        if (node->getTag() == tag)
            return node;
    }
    return nullptr;
}

// Returns the widget-child list rather than the node's full child list, so callers never see
// render nodes here.
KTArray* Widget::getChildren() {
    return m_widgetChildren;
}

unsigned int Widget::getChildrenCount() const {
    return m_widgetChildren ? m_widgetChildren->count() : 0u;
}

// Returns the first direct widget child whose name matches by string value; grandchildren are not
// searched.
Widget* Widget::getChildByName(const char* name) {
    if (!name)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        auto* child = dynamic_cast<Widget*>(obj);
        if (child && child->m_name == name)
            return child;
    }
    return nullptr;
}

void Widget::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Widget::removeFromParentAndCleanup(bool cleanup) {
    KTNode::removeFromParentAndCleanup(cleanup);
}

void Widget::removeChild(KTNode* child) {
    removeChild(child, true);
}

// The child leaves the node tree first and then m_widgetChildren; a null child is ignored.
void Widget::removeChild(KTNode* child, bool cleanup) {
    if (!child)
        return;
    // Held across the node removal, which may drop the last other reference.
    child->retain();
    KTNode::removeChild(child, cleanup);
    m_widgetChildren->removeObject(child);
    child->release();
}

void Widget::removeChildByTag(int tag, bool cleanup) {
    if (KTNode* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Widget::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Each recorded child is detached from the node tree inside the loop, and the list is cleared only
// afterwards, so the array is not changed while being iterated; render nodes stay attached.
void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        KTNode::removeChild(static_cast<KTNode*>(obj), cleanup);
    }
    m_widgetChildren->removeAllObjects();
}

// The base sort clears its dirty flag, so the flag is copied first to know whether
// m_widgetChildren also needs re-sorting.
void Widget::sortAllChildren() {
    m_reorderWidgetChildDirty = m_reorderChildDirty;
    KTNode::sortAllChildren();
    if (!m_reorderWidgetChildDirty)
        return;
    // A stable insertion sort works directly on the array's storage, ordering by z-order and then
    // by order of arrival. Example: z-orders [2, 0, 1] become [0, 1, 2], and two children both at
    // z 0 keep the earlier arrival in front.
    unsigned int length = m_widgetChildren->data->count;
    KTObject** items = m_widgetChildren->data->items;
    for (unsigned int i = 1; i < length; ++i) {
        auto* tmp = static_cast<KTNode*>(items[i]);
        int j = static_cast<int>(i) - 1;
        while (j >= 0) {
            auto* prev = static_cast<KTNode*>(items[j]);
            bool greater = prev->getZOrder() > tmp->getZOrder() ||
                           (prev->getZOrder() == tmp->getZOrder() &&
                            prev->getOrderOfArrival() > tmp->getOrderOfArrival());
            if (!greater)
                break;
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = tmp;
    }
    m_reorderWidgetChildDirty = false;
}

// Render nodes

void Widget::addNode(KTNode* node) {
    if (node)
        addNode(node, node->getZOrder(), node->getTag());
}

void Widget::addNode(KTNode* node, int zOrder) {
    if (node)
        addNode(node, zOrder, node->getTag());
}

// Render nodes enter the node tree through the base addChild, bypassing the widget overload, so
// they are recorded only in m_nodes and never appear in getChildren.
void Widget::addNode(KTNode* node, int zOrder, int tag) {
    if (!node)
        return;
    KTNode::addChild(node, zOrder, tag);
    m_nodes->addObject(node);
}

KTNode* Widget::getNodeByTag(int tag) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_nodes, obj) {
        auto* node = static_cast<KTNode*>(obj);
        if (node->getTag() == tag)
            return node;
    }
    return nullptr;
}

KTArray* Widget::getNodes() {
    return m_nodes;
}

// Retained across removal as in removeChild; cleanup is always requested.
void Widget::removeNode(KTNode* node) {
    if (!node)
        return;
    node->retain();
    KTNode::removeChild(node, true);
    m_nodes->removeObject(node);
    node->release();
}

void Widget::removeNodeByTag(int tag) {
    if (KTNode* node = getNodeByTag(tag))
        removeNode(node);
}

// Every render node is detached with cleanup and then m_nodes is emptied; widget children stay in
// place.
void Widget::removeAllNodes() {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_nodes, obj) {
        KTNode::removeChild(static_cast<KTNode*>(obj), true);
    }
    m_nodes->removeAllObjects();
}

// Flags and looks

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        if (auto* child = dynamic_cast<Widget*>(obj))
            child->setEnabled(enabled);
    }
}

void Widget::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
}

void Widget::setFlipX(bool flipX) {
    m_flippedX = flipX;
    updateFlippedX();
}

void Widget::setFlipY(bool flipY) {
    m_flippedY = flipY;
    updateFlippedY();
}

void Widget::setColor(const ktColor3B& color) {
    m_color = color;
    updateTextureColor();
}

void Widget::setOpacity(unsigned char opacity) {
    m_opacity = opacity;
    updateTextureOpacity();
}

// Does nothing when unchanged. A bright widget shows the highlight look while focused and the
// normal look otherwise; a widget that is not bright re-applies the disabled look instead.
void Widget::setFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    if (m_bright)
        setBrightStyle(focused ? BRIGHT_HIGHLIGHT : BRIGHT_NORMAL);
    else
        onPressStateChangedToDisabled();
}

// Repeats are skipped, so the press callbacks fire only on a real change; BRIGHT_NONE or any other
// value is stored without a callback.
void Widget::setBrightStyle(int style) {
    if (m_brightStyle == style)
        return;
    m_brightStyle = style;
    if (style == BRIGHT_HIGHLIGHT)
        onPressStateChangedToPressed();
    else if (style == BRIGHT_NORMAL)
        onPressStateChangedToNormal();
}

// Turning bright on first resets the stored style to BRIGHT_NONE, so the following setBrightStyle
// always counts as a change and re-applies the normal look. Turning it off applies the disabled
// look and leaves the stored style as it was.
void Widget::setBright(bool bright) {
    m_bright = bright;
    if (!bright) {
        onPressStateChangedToDisabled();
        return;
    }
    m_brightStyle = BRIGHT_NONE;
    setBrightStyle(BRIGHT_NORMAL);
}

// The stored colour or opacity is applied only when the renderer has the colour interface; other
// nodes are left untouched.
void Widget::updateColorToRenderer(KTNode* renderer) {
    if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(renderer))
        rgba->setColor(m_color);
}

void Widget::updateOpacityToRenderer(KTNode* renderer) {
    if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(renderer))
        rgba->setOpacity(m_opacity);
}

void Widget::updateRGBAToRenderer(KTNode* renderer) {
    if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(renderer)) {
        rgba->setColor(m_color);
        rgba->setOpacity(m_opacity);
    }
}

// Re-applies the current anchor point so that any override of setAnchorPoint runs again.
void Widget::updateAnchorPoint() {
    KTPoint anchor = getAnchorPoint();
    setAnchorPoint(anchor);
}

void Widget::switchIgnoreSizeForScale9(bool scale9, bool& prevIgnoreSize) {
    if (scale9) {
        bool ignoreBefore = m_ignoreSize;
        ignoreContentAdaptWithSize(false);
        prevIgnoreSize = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize);
    }
}

// The widget draws as itself by default; a subclass can override this to return the node it draws
// through.
KTNode* Widget::getVirtualRenderer() {
    return this;
}

std::string Widget::getDescription() const {
    return "Widget";
}

// Sizes and positions

const KTSize& Widget::getContentSize() const {
    return m_size;
}

const KTSize& Widget::getSize() const {
    return m_size;
}

Widget* Widget::getWidgetParent() {
    return dynamic_cast<Widget*>(getParent());
}

KTSize Widget::parentSizeForPercent() {
    if (Widget* parent = getWidgetParent())
        return parent->getSize();
    if (KTNode* parent = getParent())
        return parent->getContentSize();
    // An unattached widget gets a zero size, which ratio then turns into zero percents.
    return KTSizeZero;
}

// Guards the percent division: a whole of zero or less yields 0 instead of being divided by.
// Example: 50 of 200 gives 0.25, and 50 of 0 gives 0.
static float ratio(float value, float whole) {
    return whole > 0.0f ? value / whole : 0.0f;
}

// The request is stored as the custom size, and the logical size takes it only while content
// adaptation is off. Percents are refreshed only while running. Example: custom 100x50 in a
// 400x200 parent gives percent (0.25, 0.25).
void Widget::setSize(const KTSize& size) {
    m_customSize = size;
    m_size = m_ignoreSize ? getContentSize() : m_customSize;
    if (m_running) {
        KTSize parentSize = parentSizeForPercent();
        m_sizePercent = KTPoint(ratio(m_customSize.width, parentSize.width),
                                ratio(m_customSize.height, parentSize.height));
    }
    onSizeChanged();
}

// Example: percent (0.5, 0.25) on a running widget with a 400x200 parent gives a custom size of
// 200x50. When not running, the stored custom size is kept and the percent waits for
// updateSizeAndPosition.
void Widget::setSizePercent(const KTPoint& percent) {
    m_sizePercent = percent;
    KTSize candidate = m_customSize;
    if (m_running) {
        KTSize parentSize = parentSizeForPercent();
        candidate = KTSize(parentSize.width * percent.x, parentSize.height * percent.y);
    }
    m_size = m_ignoreSize ? getContentSize() : candidate;
    m_customSize = candidate;
    onSizeChanged();
}

// Switching modes swaps the logical size between the content size and the custom size and then
// notifies children; repeating the current mode does nothing.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (m_ignoreSize == ignore)
        return;
    m_ignoreSize = ignore;
    m_size = ignore ? getContentSize() : m_customSize;
    onSizeChanged();
}

// Only widget children are re-laid out, each against this widget's new size, which cascades down
// their own subtrees.
void Widget::onSizeChanged() {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        if (auto* child = dynamic_cast<Widget*>(obj))
            child->updateSizeAndPosition();
    }
}

// Uses a widget parent's logical size, or any other parent's content size; an unattached widget is
// left unchanged.
void Widget::updateSizeAndPosition() {
    if (Widget* parent = getWidgetParent())
        updateSizeAndPosition(parent->getSize());
    else if (KTNode* parent = getParent())
        updateSizeAndPosition(parent->getContentSize());
}

// The size is settled and children are notified before the position is worked out. Percent sizing
// derives the custom size from the parent, and absolute sizing derives the percent instead.
// Position is split the same way, with the percent set to zero when the parent has no area.
// Example: position percent (0.5, 0.5) in a 400x200 parent places the widget at (200, 100).
void Widget::updateSizeAndPosition(const KTSize& parentSize) {
    if (m_sizeType == SIZE_PERCENT) {
        KTSize candidate(parentSize.width * m_sizePercent.x, parentSize.height * m_sizePercent.y);
        m_size = m_ignoreSize ? getContentSize() : candidate;
        m_customSize = candidate;
    } else {
        m_size = m_ignoreSize ? getContentSize() : m_customSize;
        m_sizePercent = KTPoint(ratio(m_customSize.width, parentSize.width),
                                ratio(m_customSize.height, parentSize.height));
    }
    onSizeChanged();
    KTPoint pos = getPosition();
    if (m_positionType == POSITION_PERCENT) {
        pos = KTPoint(parentSize.width * m_positionPercent.x,
                      parentSize.height * m_positionPercent.y);
    } else if (parentSize.width <= 0.0f || parentSize.height <= 0.0f) {
        m_positionPercent = KTPointZero;
    } else {
        m_positionPercent = KTPoint(pos.x / parentSize.width, pos.y / parentSize.height);
    }
    setPosition(pos);
}

// While running inside a widget parent, each position set also refreshes the position percent;
// otherwise the percent is left as it was.
void Widget::setPosition(const KTPoint& pos) {
    if (m_running) {
        if (Widget* parent = getWidgetParent()) {
            KTSize parentSize = parent->getSize();
            if (parentSize.width <= 0.0f || parentSize.height <= 0.0f)
                m_positionPercent = KTPointZero;
            else
                m_positionPercent = KTPoint(pos.x / parentSize.width, pos.y / parentSize.height);
        }
    }
    KTNode::setPosition(pos);
}

// The percent is always stored, but the widget moves only when running inside a widget parent,
// where setPosition recomputes the same percent.
void Widget::setPositionPercent(const KTPoint& percent) {
    m_positionPercent = percent;
    if (m_running) {
        if (Widget* parent = getWidgetParent()) {
            KTSize parentSize = parent->getSize();
            setPosition(KTPoint(parentSize.width * percent.x, parentSize.height * percent.y));
        }
    }
}

// The edges come from position, anchor and logical size. Example: position x 100, anchor x 0.5 and
// width 40 give left 80 and right 120.
float Widget::getLeftInParent() {
    return getPosition().x - getAnchorPoint().x * m_size.width;
}

float Widget::getBottomInParent() {
    return getPosition().y - getAnchorPoint().y * m_size.height;
}

float Widget::getRightInParent() {
    return getLeftInParent() + m_size.width;
}

float Widget::getTopInParent() {
    return getBottomInParent() + m_size.height;
}

// Layout parameters

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // Parameters are keyed by layout type, so a second parameter of the same type replaces the
    // first; null is ignored.
    if (parameter)
        m_layoutParameterDictionary->setObject(parameter, parameter->getLayoutType());
}

LayoutParameter* Widget::getLayoutParameter(int type) {
    return static_cast<LayoutParameter*>(m_layoutParameterDictionary->objectForKey(type));
}

// Touches

bool Widget::hitTest(const KTPoint& pt) {
    KTPoint local = convertToNodeSpace(pt);
    KTPoint anchor = getAnchorPoint();
    float left = -m_size.width * anchor.x;
    float bottom = -m_size.height * anchor.y;
    return local.x >= left && local.x <= left + m_size.width && local.y >= bottom &&
           local.y <= bottom + m_size.height;
}

// Only the nearest clipping layout is checked here; it then recurses for its own clipping
// ancestors, so every clipping ancestor must contain the point. With no clipping ancestor the
// point counts as inside and m_affectedByClipping stays false.
bool Widget::isPointInClippingParents(const KTPoint& pt) {
    m_affectedByClipping = false;
    for (Widget* parent = getWidgetParent(); parent; parent = parent->getWidgetParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            m_affectedByClipping = true;
            return layout->hitTest(pt) && layout->isPointInClippingParents(pt);
        }
    }
    return true;
}

// The hit flag is reset on every call so TouchGroup can read isHitted afterwards. Only a hit sets
// focus, tells ancestors through interceptTouchEvent and fires the began listener, in that order.
bool Widget::onTouchBegan(KTTouch* touch, KTEvent* event) {
    m_hitted = false;
    if (m_enabled && m_touchEnabled) {
        m_touchStartPos = touch->getLocation();
        if (hitTest(m_touchStartPos) && isPointInClippingParents(m_touchStartPos))
            m_hitted = true;
    }
    if (!m_hitted)
        return false;
    setFocused(true);
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(TOUCH_EVENT_BEGAN, this, m_touchStartPos);
    pushDownEvent();
    return true;
}

// Focus follows the finger: leaving the box drops the pressed look and re-entering restores it.
// Clipping parents are not checked here.
void Widget::onTouchMoved(KTTouch* touch, KTEvent* event) {
    m_touchMovePos = touch->getLocation();
    setFocused(hitTest(m_touchMovePos));
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(TOUCH_EVENT_MOVED, this, m_touchMovePos);
    moveEvent();
}

// Focus is read before it is cleared, so a touch that ends inside fires the ended listener and one
// dragged outside fires cancelled instead.
void Widget::onTouchEnded(KTTouch* touch, KTEvent* event) {
    m_touchEndPos = touch->getLocation();
    bool focused = m_focused;
    setFocused(false);
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(TOUCH_EVENT_ENDED, this, m_touchEndPos);
    if (focused)
        releaseUpEvent();
    else
        cancelUpEvent();
}

// A cancel notifies no ancestor; it only drops focus and fires the cancelled listener.
void Widget::onTouchCancelled(KTTouch* touch, KTEvent* event) {
    setFocused(false);
    cancelUpEvent();
}

// The base passes the event straight up, so it reaches the top widget; an override can react to
// touches on its descendants.
void Widget::interceptTouchEvent(int event, Widget* sender, const KTPoint& touchPoint) {
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(event, sender, touchPoint);
}

// There is a single listener slot: a new call replaces both target and selector.
void Widget::addTouchEventListener(kite::KTObject* target, SEL_TouchEvent selector) {
    m_touchEventListener = target;
    m_touchEventSelector = selector;
}

// Nothing is sent unless both a target and a selector are set.
static void callListener(kite::KTObject* target, SEL_TouchEvent selector, Widget* sender,
                         WidgetTouchEvent event) {
    if (target && selector)
        (target->*selector)(sender, event);
}

void Widget::pushDownEvent() {
    callListener(m_touchEventListener, m_touchEventSelector, this, TOUCH_EVENT_BEGAN);
}

void Widget::moveEvent() {
    callListener(m_touchEventListener, m_touchEventSelector, this, TOUCH_EVENT_MOVED);
}

void Widget::releaseUpEvent() {
    callListener(m_touchEventListener, m_touchEventSelector, this, TOUCH_EVENT_ENDED);
}

void Widget::cancelUpEvent() {
    callListener(m_touchEventListener, m_touchEventSelector, this, TOUCH_EVENT_CANCELED);
}

// Cloning

Widget* Widget::createCloneInstance() {
    return Widget::create();
}

// createCloneInstance gives the copy the model's dynamic type. Properties are copied first, then
// each widget child is cloned recursively and added; render nodes are not copied by the base.
Widget* Widget::clone() {
    Widget* clonedWidget = createCloneInstance();
    clonedWidget->copyProperties(this);
    clonedWidget->copyClonedWidgetChildren(this);
    return clonedWidget;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(model->getChildren(), obj) {
        if (auto* child = dynamic_cast<Widget*>(obj))
            addChild(child->clone());
    }
}

// The size fields are copied raw rather than through setSize, so no percent is recomputed.
// copySpecialProperties runs after them and before the percent and position fields. Each layout
// parameter is stored as its clone(), and onSizeChanged runs last.
void Widget::copyProperties(Widget* model) {
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    m_ignoreSize = model->m_ignoreSize;
    m_size = model->m_size;
    m_customSize = model->m_customSize;
    copySpecialProperties(model);
    m_sizeType = model->m_sizeType;
    m_sizePercent = model->m_sizePercent;
    m_positionType = model->m_positionType;
    m_positionPercent = model->m_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(model->m_layoutParameterDictionary, element) {
        setLayoutParameter(static_cast<LayoutParameter*>(element->getObject())->clone());
    }
    onSizeChanged();
}

// Searches

Widget* WidgetFinder::findWidgetByActionTag(Widget* root, int tag) {
    if (!root)
        return nullptr;
    if (root->getActionTag() == tag)
        return root;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(root->getChildren(), obj) {
        if (Widget* found = findWidgetByActionTag(dynamic_cast<Widget*>(obj), tag))
            return found;
    }
    return nullptr;
}

// Only direct children are searched, by the relative name in each child's relative layout
// parameter; children without one are skipped.
Widget* WidgetFinder::findWidgetByRelativeName(Widget* root, const char* name) {
    if (!root || !name)
        return nullptr;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(root->getChildren(), obj) {
        auto* child = dynamic_cast<Widget*>(obj);
        if (!child)
            continue;
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(
            child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        if (parameter && std::string(parameter->getRelativeName()) == name)
            return child;
    }
    return nullptr;
}

} // namespace kite::ui
