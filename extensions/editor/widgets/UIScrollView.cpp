/*
 * Implements a scrolling view that moves one inner container inside its window and forwards its
 * child and node calls to that container. Touches arrive either directly through the onTouch
 * handlers or from child widgets through interceptTouchEvent, and both routes end in handlePress,
 * handleMove and handleRelease. A move shifts the container through scrollChildren, which clamps
 * it to the hard edges or, with bounce on, to edges a third of the view inside. A release goes to
 * endSlide, which starts a bounce back if an edge shows a gap, or otherwise a decelerating inertia
 * scroll. update advances inertia, then bounce, then the press timer each frame, and events go to
 * the one stored listener.
 */
#include "extensions/editor/widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "extensions/editor/reader/ObjectFactory.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/input/KTTouch.h"

namespace kite::ui {

// Registers the name ScrollView with the object factory, paired with createInstance, during static
// initialisation.
static kite::extension::ObjectFactory::TInfo s_scrollViewType("ScrollView",
                                                              &ScrollView::createInstance);

namespace {
const KTPoint kScrollUp(0.0f, 1.0f);
const KTPoint kScrollDown(0.0f, -1.0f);
const KTPoint kScrollLeft(-1.0f, 0.0f);
const KTPoint kScrollRight(1.0f, 0.0f);
// endSlide starts inertia only if the press lasted longer than this many seconds.
constexpr float kInertiaThreshold = 0.016f;
// Upper limit, in units per second, on the release speed handed to the inertia scroll.
constexpr float kMaxInertiaSpeed = 1000.0f;
// A bounce gets the speed that covers its whole distance in this time: a 100-unit gap gives 500
// units per second.
constexpr float kBounceDuration = 0.2f;

// A zero vector normalises to (1, 0).
KTPoint normalised(const KTPoint& v) {
    // For (3, 4) the length is 5 and the result is (0.6, 0.8).
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return KTPoint(1.0f, 0.0f);
    return KTPoint(v.x / length, v.y / length);
}
} // namespace

ScrollInnerContainer* ScrollInnerContainer::create() {
    return ktCreate<ScrollInnerContainer>();
}

const KTSize& ScrollInnerContainer::getSize() const {
    // When the container is attached to a widget parent it reports the parent's size, so children
    // that arrange themselves see the visible view and not the larger container. The const_cast
    // lets getParent be called through a non-const pointer. Code that needs the container's own
    // size calls Widget::getSize explicitly.
    if (auto* parent = dynamic_cast<Widget*>(const_cast<ScrollInnerContainer*>(this)->getParent()))
        return parent->getSize();
    return m_size;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    m_scrollViewEventListener = nullptr;
    m_scrollViewEventSelector = nullptr;
}

ScrollView* ScrollView::create() {
    return ktCreate<ScrollView>();
}

kite::KTObject* ScrollView::createInstance() {
    return create();
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    // m_innerContainer must already have been set by initRenderer at this point. The container
    // itself takes no touches.
    m_innerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    m_innerContainer = ScrollInnerContainer::create();
    // Layout::addChild is called explicitly because this class's addChild forwards into the inner
    // container, which would try to add the container to itself.
    Layout::addChild(m_innerContainer, 1, 1);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Without the scheduled update, inertia, bounce and the press timer never advance.
    scheduleUpdate();
}

std::string ScrollView::getDescription() const {
    return "ScrollView";
}

Widget* ScrollView::createCloneInstance() {
    return create();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Hard edges: top and right take the view size, while bottom and left keep their zero default.
    // Bounce edges sit a third of the view inside, so a 300 by 600 view gives bounce top 400,
    // bottom 200, left 100 and right 200.
    m_topBoundary = m_size.height;
    m_rightBoundary = m_size.width;
    m_bounceTopBoundary = m_size.height - m_size.height / 3.0f;
    m_bounceBottomBoundary = m_size.height / 3.0f;
    m_bounceLeftBoundary = m_size.width / 3.0f;
    m_bounceRightBoundary = m_size.width - m_size.width / 3.0f;
    // Widget::getSize bypasses the container's override, which would return this view's size. The
    // container grows to at least the view size. With a zero anchor the position puts its top at
    // the view's top, so a 1000-high container in a 600-high view sits at y -400.
    KTSize innerSize = m_innerContainer->Widget::getSize();
    KTSize newSize(std::max(innerSize.width, m_size.width),
                   std::max(innerSize.height, m_size.height));
    m_innerContainer->setSize(newSize);
    m_innerContainer->setPosition(KTPoint(0.0f, m_size.height - newSize.height));
}

const KTSize& ScrollView::getInnerContainerSize() const {
    return m_innerContainer->Widget::getSize();
}

void ScrollView::setInnerContainerSize(const KTSize& size) {
    const KTSize oldSize = m_innerContainer->Widget::getSize();
    // The container is never smaller than the view. The scroll that follows shifts it by the size
    // change so its top edge stays where it was: for a vertical view growing from 600 to 1000 at y
    // 0, scrollChildren gets dy -400 and the top returns to 600. Because this goes through
    // scrollChildren, it clamps and fires scroll events just like a drag.
    KTSize newSize(std::max(size.width, m_size.width), std::max(size.height, m_size.height));
    m_innerContainer->setSize(newSize);
    switch (m_direction) {
        case SCROLLVIEW_DIR_VERTICAL:
            scrollChildren(0.0f, oldSize.height - newSize.height);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            // Horizontally it shifts only when the right edge is at or inside the view width.
            if (m_innerContainer->getRightInParent() <= m_size.width)
                scrollChildren(oldSize.width - newSize.width, 0.0f);
            break;
        case SCROLLVIEW_DIR_BOTH: {
            float offsetX = m_innerContainer->getRightInParent() <= m_size.width
                                ? oldSize.width - newSize.width
                                : 0.0f;
            scrollChildren(offsetX, oldSize.height - newSize.height);
            break;
        }
        default:
            break;
    }
    // The four checks close any gap between a container edge and the view edge, turning the wanted
    // edge into a position through the anchor. With anchor (0, 0), a 500-wide container whose
    // right edge sits at 250 in a 300-wide view moves to x -200.
    const KTPoint anchor = m_innerContainer->getAnchorPoint();
    if (m_innerContainer->getLeftInParent() > 0.0f)
        m_innerContainer->setPosition(
            KTPoint(anchor.x * newSize.width, m_innerContainer->getPosition().y));
    if (m_innerContainer->getRightInParent() < m_size.width)
        m_innerContainer->setPosition(KTPoint(m_size.width - (1.0f - anchor.x) * newSize.width,
                                              m_innerContainer->getPosition().y));
    if (m_innerContainer->getPosition().y > 0.0f)
        m_innerContainer->setPosition(
            KTPoint(m_innerContainer->getPosition().x, anchor.y * newSize.height));
    if (m_innerContainer->getTopInParent() < m_size.height)
        m_innerContainer->setPosition(KTPoint(m_innerContainer->getPosition().x,
                                              m_size.height - (1.0f - anchor.y) * newSize.height));
}

// Children live in the inner container.

void ScrollView::addChild(KTNode* child) {
    // A null child is ignored; otherwise the child's own z-order and tag are used.
    if (child)
        addChild(child, child->getZOrder(), child->getTag());
}

void ScrollView::addChild(KTNode* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->getTag());
}

void ScrollView::addChild(KTNode* child, int zOrder, int tag) {
    // Children go into the inner container, so they move with it.
    m_innerContainer->addChild(child, zOrder, tag);
}

// Defaults to cleanup, as removeChild below does.
void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_innerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(KTNode* child) {
    removeChild(child, true);
}

void ScrollView::removeChild(KTNode* child, bool cleanup) {
    m_innerContainer->removeChild(child, cleanup);
}

// Returns the inner container's list, so the container itself does not appear in it.
KTArray* ScrollView::getChildren() {
    return m_innerContainer->getChildren();
}

unsigned int ScrollView::getChildrenCount() const {
    return m_innerContainer->getChildrenCount();
}

KTNode* ScrollView::getChildByTag(int tag) {
    return m_innerContainer->getChildByTag(tag);
}

Widget* ScrollView::getChildByName(const char* name) {
    return m_innerContainer->getChildByName(name);
}

void ScrollView::addNode(KTNode* node) {
    if (node)
        addNode(node, node->getZOrder(), node->getTag());
}

void ScrollView::addNode(KTNode* node, int zOrder) {
    if (node)
        addNode(node, zOrder, node->getTag());
}

void ScrollView::addNode(KTNode* node, int zOrder, int tag) {
    m_innerContainer->addNode(node, zOrder, tag);
}

KTNode* ScrollView::getNodeByTag(int tag) {
    return m_innerContainer->getNodeByTag(tag);
}

KTArray* ScrollView::getNodes() {
    return m_innerContainer->getNodes();
}

void ScrollView::removeNode(KTNode* node) {
    m_innerContainer->removeNode(node);
}

void ScrollView::removeNodeByTag(int tag) {
    m_innerContainer->removeNodeByTag(tag);
}

void ScrollView::removeAllNodes() {
    m_innerContainer->removeAllNodes();
}

// Layout type applies to the inner container's children; doLayout on the view only clears its
// dirty flag.
void ScrollView::setLayoutType(int type) {
    m_innerContainer->setLayoutType(type);
}

int ScrollView::getLayoutType() const {
    return m_innerContainer->getLayoutType();
}

void ScrollView::doLayout() {
    m_doLayoutDirty = false;
}

// Moving the container

void ScrollView::addEventListenerScrollView(kite::KTObject* target, SEL_ScrollViewEvent selector) {
    // A second call replaces the earlier target and selector.
    m_scrollViewEventListener = target;
    m_scrollViewEventSelector = selector;
}

void ScrollView::scrollEvent(ScrollviewEventType event) {
    // Nothing is sent unless both a target and a selector are set.
    if (m_scrollViewEventListener && m_scrollViewEventSelector)
        (m_scrollViewEventListener->*m_scrollViewEventSelector)(this, event);
}

void ScrollView::moveChildren(float offsetX, float offsetY) {
    // Shifts the container with no clamping; scrollChildren and bounceScrollChildren do the
    // limiting before they call this.
    KTPoint pos = m_innerContainer->getPosition();
    m_innerContainer->setPosition(KTPoint(pos.x + offsetX, pos.y + offsetY));
}

bool ScrollView::scrollChildren(float dx, float dy) {
    // Each call fires SCROLLING first. It then cuts the move so a container edge stops at its
    // boundary, fires the matching SCROLL_TO event and returns false if any cut applied, which is
    // what ends inertia.
    scrollEvent(SCROLLVIEW_EVENT_SCROLLING);
    // With bounce on, the container may be pulled up to a third of the view past its edges.
    const float top = m_bounceEnabled ? m_bounceTopBoundary : m_topBoundary;
    const float bottom = m_bounceEnabled ? m_bounceBottomBoundary : m_bottomBoundary;
    const float left = m_bounceEnabled ? m_bounceLeftBoundary : m_leftBoundary;
    const float right = m_bounceEnabled ? m_bounceRightBoundary : m_rightBoundary;
    const float t = m_innerContainer->getTopInParent();
    const float b = m_innerContainer->getBottomInParent();
    const float l = m_innerContainer->getLeftInParent();
    const float r = m_innerContainer->getRightInParent();
    bool scrollEnabled = true;
    switch (m_direction) {
        case SCROLLVIEW_DIR_VERTICAL: {
            float moveY = dy;
            // Example with no bounce, a 600-high view and a 1000-high container with b -400 and t
            // 600: dy 300 moves freely, but dy 500 gives b + dy 100, so the move shrinks to 400
            // and the bottom edge lands on 0. Landing exactly on an edge also counts as reaching
            // it.
            if (b + dy >= bottom) {
                moveY = bottom - b;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
                scrollEnabled = false;
            }
            if (t + dy <= top) {
                moveY = top - t;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
                scrollEnabled = false;
            }
            moveChildren(0.0f, moveY);
            break;
        }
        case SCROLLVIEW_DIR_HORIZONTAL: {
            float moveX = dx;
            if (r + dx <= right) {
                moveX = right - r;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
                scrollEnabled = false;
            }
            if (l + dx >= left) {
                moveX = left - l;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
                scrollEnabled = false;
            }
            moveChildren(moveX, 0.0f);
            break;
        }
        case SCROLLVIEW_DIR_BOTH: {
            float moveX = dx;
            float moveY = dy;
            // In this case each edge is tested only in the direction of motion, so a drag away
            // from an edge is not clamped by it.
            if (dx > 0.0f && l + dx >= left) {
                moveX = left - l;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
                scrollEnabled = false;
            } else if (dx < 0.0f && r + dx <= right) {
                moveX = right - r;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
                scrollEnabled = false;
            }
            if (dy > 0.0f && b + dy >= bottom) {
                moveY = bottom - b;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
                scrollEnabled = false;
            } else if (dy < 0.0f && t + dy <= top) {
                moveY = top - t;
                scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
                scrollEnabled = false;
            }
            moveChildren(moveX, moveY);
            break;
        }
        default:
            break;
    }
    return scrollEnabled;
}

// Inertia

void ScrollView::startAutoScrollChildrenWithOriginalSpeed(const KTPoint& dir, float v,
                                                          bool attenuated, float acceleration) {
    stopAutoScrollChildren();
    // stopAutoScrollChildren has already reset the elapsed time, so the speed formula restarts
    // from v.
    m_autoScrollDir = dir;
    m_autoScrollAttenuated = attenuated;
    m_autoScrollSpeed = v;
    m_autoScrolling = true;
    m_autoScrollAcceleration = acceleration;
}

void ScrollView::stopAutoScrollChildren() {
    m_autoScrolling = false;
    m_autoScrollSpeed = 0.0f;
    m_autoScrollTime = 0.0f;
}

void ScrollView::autoScrollChildren(float dt) {
    const float lastTime = m_autoScrollTime;
    m_autoScrollTime += dt;
    bool keepGoing = true;
    if (m_autoScrollAttenuated) {
        // The current speed is v0 plus acceleration times elapsed time; once it reaches zero the
        // inertia ends.
        float v = m_autoScrollSpeed + m_autoScrollAcceleration * m_autoScrollTime;
        if (v <= 0.0f) {
            keepGoing = false;
        } else {
            // The step is the distance covered under constant acceleration between the previous
            // time and the current time. With v0 800, acceleration -1000 and dt 0.1 from t 0, the
            // step is (800 - 50) × 0.1 = 75, and the scroll ends at t 0.8.
            float offset =
                (m_autoScrollSpeed + m_autoScrollAcceleration * (lastTime * 2.0f + dt) * 0.5f) * dt;
            keepGoing = scrollChildren(offset * m_autoScrollDir.x, offset * m_autoScrollDir.y);
        }
    } else {
        // Unattenuated scrolling keeps a constant speed until an edge stops it.
        keepGoing = scrollChildren(m_autoScrollDir.x * dt * m_autoScrollSpeed,
                                   m_autoScrollDir.y * dt * m_autoScrollSpeed);
    }
    // Whether inertia stops at an edge or by running out of speed, control passes to the bounce
    // check.
    if (!keepGoing) {
        stopAutoScrollChildren();
        checkNeedBounce();
    }
}

// Bounce

bool ScrollView::checkNeedBounce() {
    // Without bounce, dragging cannot pass the hard edges, so there is nothing to pull back.
    if (!m_bounceEnabled)
        return false;
    const float t = m_innerContainer->getTopInParent();
    const float b = m_innerContainer->getBottomInParent();
    const float l = m_innerContainer->getLeftInParent();
    const float r = m_innerContainer->getRightInParent();
    // Each flag marks a gap between a container edge and the matching hard edge, and fires that
    // edge's SCROLL_TO event.
    m_bottomBounceNeeded = b > m_bottomBoundary;
    if (m_bottomBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
    m_topBounceNeeded = t < m_topBoundary;
    if (m_topBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
    m_rightBounceNeeded = r < m_rightBoundary;
    if (m_rightBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
    m_leftBounceNeeded = l > m_leftBoundary;
    if (m_leftBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
    if (!(m_topBounceNeeded || m_bottomBounceNeeded || m_leftBounceNeeded || m_rightBounceNeeded))
        return false;
    const float w = m_size.width;
    const float h = m_size.height;
    KTPoint v;
    // The vector runs from the container edge back to the view edge and combines both axes at a
    // corner. For a 600-high view with the container top at 500 and no side gap, v is (0, 100),
    // the direction is (0, 1) and the speed is 500.
    if (m_topBounceNeeded && m_leftBounceNeeded)
        v = KTPoint(0.0f - l, h - t);
    else if (m_topBounceNeeded && m_rightBounceNeeded)
        v = KTPoint(w - r, h - t);
    else if (m_bottomBounceNeeded && m_leftBounceNeeded)
        v = KTPoint(0.0f - l, 0.0f - b);
    else if (m_bottomBounceNeeded && m_rightBounceNeeded)
        v = KTPoint(w - r, 0.0f - b);
    else if (m_topBounceNeeded)
        v = KTPoint(0.0f, h - t);
    else if (m_bottomBounceNeeded)
        v = KTPoint(0.0f, 0.0f - b);
    else if (m_leftBounceNeeded)
        v = KTPoint(0.0f - l, 0.0f);
    else
        v = KTPoint(w - r, 0.0f);
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    m_bounceDir = normalised(v);
    startBounceChildren(length / kBounceDuration);
    return true;
}

void ScrollView::startBounceChildren(float v) {
    // Only stores the speed; update moves the container while m_bouncing is set.
    m_bounceSpeed = v;
    m_bouncing = true;
}

void ScrollView::stopBounceChildren() {
    m_bouncing = false;
    m_bounceSpeed = 0.0f;
    // Clears the edge flags so the next checkNeedBounce starts fresh.
    m_leftBounceNeeded = m_topBounceNeeded = m_rightBounceNeeded = m_bottomBounceNeeded = false;
}

void ScrollView::bounceChildren(float dt) {
    if (m_bounceSpeed <= 0.0f)
        stopBounceChildren();
    // Steps along the stored direction at the stored speed; the bounce ends when the clamp reports
    // the edge reached.
    if (!bounceScrollChildren(m_bounceDir.x * dt * m_bounceSpeed,
                              m_bounceDir.y * dt * m_bounceSpeed))
        stopBounceChildren();
}

bool ScrollView::bounceScrollChildren(float dx, float dy) {
    // A zero step counts as still moving.
    if (dx == 0.0f && dy == 0.0f)
        return true;
    const float t = m_innerContainer->getTopInParent();
    const float b = m_innerContainer->getBottomInParent();
    const float l = m_innerContainer->getLeftInParent();
    const float r = m_innerContainer->getRightInParent();
    bool scrollEnabled = true;
    // Each axis is tested only in its direction of motion, and the step is cut so the edge lands
    // exactly on the hard boundary. Example: a right edge at 280 in a 300-wide view with dx 30
    // gives dx 20, fires BOUNCE_RIGHT and returns false.
    if (dx > 0.0f && r + dx >= m_rightBoundary) {
        dx = m_rightBoundary - r;
        scrollEvent(SCROLLVIEW_EVENT_BOUNCE_RIGHT);
        scrollEnabled = false;
    } else if (dx < 0.0f && l + dx <= m_leftBoundary) {
        dx = m_leftBoundary - l;
        scrollEvent(SCROLLVIEW_EVENT_BOUNCE_LEFT);
        scrollEnabled = false;
    }
    if (dy > 0.0f && t + dy >= m_topBoundary) {
        dy = m_topBoundary - t;
        scrollEvent(SCROLLVIEW_EVENT_BOUNCE_TOP);
        scrollEnabled = false;
    } else if (dy < 0.0f && b + dy <= m_bottomBoundary) {
        dy = m_bottomBoundary - b;
        scrollEvent(SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
        scrollEnabled = false;
    }
    moveChildren(dx, dy);
    return scrollEnabled;
}

// Drags

void ScrollView::handlePress(const KTPoint& touchPoint) {
    // Touch points are kept in the view's node space. A press stops any inertia or bounce and
    // restarts the press timer that endSlide divides by.
    m_touchBeganPoint = convertToNodeSpace(touchPoint);
    m_touchMovingPoint = m_touchBeganPoint;
    stopAutoScrollChildren();
    stopBounceChildren();
    m_slideTime = 0.0f;
    m_pressed = true;
}

void ScrollView::handleMove(const KTPoint& touchPoint) {
    m_touchMovedPoint = convertToNodeSpace(touchPoint);
    // Each move scrolls by the change since the last handled point, not since the press: points at
    // y 100, 110 and 125 scroll by 10 and then by 15.
    KTPoint delta(m_touchMovedPoint.x - m_touchMovingPoint.x,
                  m_touchMovedPoint.y - m_touchMovingPoint.y);
    m_touchMovingPoint = m_touchMovedPoint;
    switch (m_direction) {
        case SCROLLVIEW_DIR_VERTICAL:
            scrollChildren(0.0f, delta.y);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            scrollChildren(delta.x, 0.0f);
            break;
        case SCROLLVIEW_DIR_BOTH:
            scrollChildren(delta.x, delta.y);
            break;
        default:
            break;
    }
}

void ScrollView::handleRelease(const KTPoint& touchPoint) {
    m_touchEndedPoint = convertToNodeSpace(touchPoint);
    // endSlide reads m_slideTime before m_pressed is cleared; update adds to the timer only while
    // pressed.
    endSlide();
    m_pressed = false;
}

void ScrollView::endSlide() {
    // A needed bounce takes precedence over inertia.
    if (checkNeedBounce())
        return;
    // Inertia also needs a press that lasted longer than the threshold.
    if (!m_inertiaScrollEnabled || m_slideTime <= kInertiaThreshold)
        return;
    float distance = 0.0f;
    KTPoint dir;
    switch (m_direction) {
        case SCROLLVIEW_DIR_BOTH: {
            // Speed is the straight-line distance from press to release divided by the whole press
            // time, so holding still before release lowers it.
            KTPoint v(m_touchEndedPoint.x - m_touchBeganPoint.x,
                      m_touchEndedPoint.y - m_touchBeganPoint.y);
            distance = std::sqrt(v.x * v.x + v.y * v.y);
            dir = normalised(v);
            break;
        }
        case SCROLLVIEW_DIR_HORIZONTAL:
            // Example: a press at x 100 and a release at x 40 after 0.2 s give distance -60,
            // direction left and speed 300; at the fixed deceleration of 1000 it coasts for 0.3 s.
            distance = m_touchEndedPoint.x - m_touchBeganPoint.x;
            dir = distance < 0.0f ? kScrollLeft : kScrollRight;
            break;
        case SCROLLVIEW_DIR_VERTICAL:
            distance = m_touchEndedPoint.y - m_touchBeganPoint.y;
            dir = distance < 0.0f ? kScrollDown : kScrollUp;
            break;
        // With no scroll direction the distance stays 0, so the speed is 0 and the first update
        // ends the auto-scroll.
        default:
            break;
    }
    float speed = std::min(std::fabs(distance) / m_slideTime, kMaxInertiaSpeed);
    startAutoScrollChildrenWithOriginalSpeed(dir, speed, true, -1000.0f);
    m_slideTime = 0.0f;
}

void ScrollView::update(float dt) {
    // Order matters: an inertia scroll that stops here may start a bounce, which then moves in the
    // same frame.
    if (m_autoScrolling)
        autoScrollChildren(dt);
    if (m_bouncing)
        bounceChildren(dt);
    if (m_pressed)
        m_slideTime += dt;
}

bool ScrollView::onTouchBegan(KTTouch* touch, KTEvent* event) {
    bool pass = Layout::onTouchBegan(touch, event);
    // The press starts only when the base handler recorded a hit. The positions used here and in
    // the handlers below are the ones the base handlers stored.
    if (m_hitted)
        handlePress(m_touchStartPos);
    return pass;
}

void ScrollView::onTouchMoved(KTTouch* touch, KTEvent* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(m_touchMovePos);
}

void ScrollView::onTouchEnded(KTTouch* touch, KTEvent* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(m_touchEndPos);
}

void ScrollView::onTouchCancelled(KTTouch* touch, KTEvent* event) {
    Layout::onTouchCancelled(touch, event);
    // Cancel uses the touch's current location directly.
    handleRelease(touch->getLocation());
}

void ScrollView::interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) {
    // Child widgets report their touches here, so a drag that starts on a child still scrolls the
    // view.
    switch (handleState) {
        case TOUCH_EVENT_BEGAN:
            handlePress(touchPoint);
            break;
        case TOUCH_EVENT_MOVED: {
            float offset = ktpDistance(sender->getTouchStartPos(), touchPoint);
            // A drag takes over only once the finger is more than m_childFocusCancelOffset away
            // from where the child was touched, and it then clears the child's focus. A 3-unit
            // wobble leaves the child focused and the view still. The first scroll step is
            // measured from the press point, so it includes those first units.
            if (offset > m_childFocusCancelOffset) {
                sender->setFocused(false);
                handleMove(touchPoint);
            }
            break;
        }
        case TOUCH_EVENT_ENDED:
        case TOUCH_EVENT_CANCELED:
            handleRelease(touchPoint);
            break;
        default:
            break;
    }
}

// Cloning

void ScrollView::copySpecialProperties(Widget* widget) {
    // A model that is not a ScrollView leaves this widget unchanged, without copying even the base
    // Layout properties.
    auto* model = dynamic_cast<ScrollView*>(widget);
    if (!model)
        return;
    Layout::copySpecialProperties(widget);
    // setInnerContainerSize runs before setDirection, so its shift uses this view's current
    // direction.
    setInnerContainerSize(model->getInnerContainerSize());
    setDirection(model->m_direction);
    setBounceEnabled(model->m_bounceEnabled);
    setInertiaScrollEnabled(model->m_inertiaScrollEnabled);
}

void ScrollView::copyClonedWidgetChildren(Widget* model) {
    Layout::copyClonedWidgetChildren(model);
}

} // namespace kite::ui
