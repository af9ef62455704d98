/*
 * Shows a viewSize window onto a container node that is scrolled by one-finger drags and zoomed by
 * two-finger pinches. The container's position is the content offset. Touches are tracked in
 * m_touches. ktTouchBegan records a start point, or a pinch midpoint and distance. ktTouchMoved
 * then shifts the container through setContentOffset or rescales it through setZoom. When a moved
 * drag ends, glideStep replays the last step with decay until it slows or passes the bounce
 * insets, and settleContainer then pulls the container back between its minimum and maximum
 * offsets. visit scissors all drawing to the on-screen view rect, nested inside any parent
 * scissor.
 */
#include "extensions/scrollview/KTScrollView.h"

#include <cmath>

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/effects/KTGridBase.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/math/GL/matrix.h"
#include "kite/platform/KTDevice.h"
#include "kite/platform/KTEGLViewProtocol.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/platform/KTGL.h"

namespace kite::extension {

namespace {
// Per-frame decay of the glide step: a 20-point step becomes 19, then 18.05, and falls to 1 point
// or less after 59 frames.
constexpr float kScrollDeaccelRate = 0.95f;
// Gliding stops once both components of the step are at most this many points.
constexpr float kScrollDeaccelDist = 1.0f;
// Duration of the MoveTo used for every animated offset change.
constexpr float kBounceDuration = 0.15f;
// Bounce margin as a fraction of the view size: a 200x300 view may overshoot by 40 points
// horizontally and 60 vertically.
constexpr float kInsetRatio = 0.2f;
// Drag threshold in inches: 7 points at view scale 1 on a 160 DPI device.
constexpr float kMoveInch = 7.0f / 160.0f;
} // namespace

// m_touches is allocated in initWithViewSize, so it is null if init never got that far.
KTScrollView::~KTScrollView() {
    if (m_touches)
        m_touches->release();
}

KTScrollView* KTScrollView::create() {
    return ktCreateWith<KTScrollView>([&](KTScrollView* view) { return view->init(); });
}

KTScrollView* KTScrollView::create(const KTSize& viewSize, KTNode* container) {
    return ktCreateWith<KTScrollView>(
        [&](KTScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

bool KTScrollView::init() {
    return initWithViewSize(KTSize(200, 200), nullptr);
}

// With a null container, a KTLayer anchored at its bottom-left is created, so the container's
// position is exactly the content offset.
bool KTScrollView::initWithViewSize(const KTSize& viewSize, KTNode* container) {
    if (!KTLayer::init())
        return false;
    m_container = container;
    if (!m_container) {
        m_container = KTLayer::create();
        m_container->ignoreAnchorPointForPosition(false);
        m_container->setAnchorPoint(KTPointZero);
    }
    setViewSize(viewSize);
    setTouchEnabled(true);
    // Allocated only once, so a repeated init reuses the same array.
    if (!m_touches)
        m_touches = new KTArray();
    m_delegate = nullptr;
    m_bounceable = true;
    m_clippingToBounds = true;
    m_direction = kKTScrollViewDirectionBoth;
    m_container->setPosition(KTPointZero);
    m_touchLength = 0;
    // Because the child is the container, the addChild override routes it to KTLayer::addChild
    // instead of into itself.
    addChild(m_container);
    // Both limits are 1, so setZoom has no effect until they are changed.
    m_minScale = m_maxScale = 1;
    return true;
}

void KTScrollView::setViewSize(const KTSize& size) {
    m_viewSize = size;
    // Calls KTNode's version directly because this class's setContentSize override resizes the
    // container instead.
    KTNode::setContentSize(size);
}

void KTScrollView::setContainer(KTNode* container) {
    if (!container)
        return;
    // Removes every direct child, the old container included, before the new one is attached.
    removeAllChildrenWithCleanup(true);
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(KTPointZero);
    addChild(m_container);
    setViewSize(m_viewSize);
}

// Content size means the container's size. Bounce insets depend on it, so they are recomputed
// here; the call is ignored while no container exists.
void KTScrollView::setContentSize(const KTSize& size) {
    if (m_container) {
        m_container->setContentSize(size);
        updateBounceInsets();
    }
}

const KTSize& KTScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : m_contentSize;
}

// Example: view 200x300, content 200x600 at scale 1. The minimum offset is (0,-300) and the margin
// (40,60), giving maxInset (40,60) and minInset (-40,-360).
void KTScrollView::updateBounceInsets() {
    KTPoint margin(m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio);
    m_maxInset = maximumContainerOffset() + margin;
    m_minInset = minimumContainerOffset() - margin;
}

// The container's origin never rests above or right of the view's origin.
KTPoint KTScrollView::maximumContainerOffset() {
    return KTPointZero;
}

// Aligns the far edge of the scaled content with the view's far edge. If the content is smaller
// than the view, this exceeds the maximum: view height 300 with content 100 gives 200.
KTPoint KTScrollView::minimumContainerOffset() {
    const KTSize& content = m_container->getContentSize();
    return KTPoint(m_viewSize.width - content.width * m_container->getScaleX(),
                   m_viewSize.height - content.height * m_container->getScaleY());
}

KTPoint KTScrollView::getContentOffset() {
    return m_container->getPosition();
}

void KTScrollView::setContentOffset(const KTPoint& offset, bool animated) {
    // Animated offsets skip the clamp below and go straight to a MoveTo.
    if (animated) {
        animateContentOffset(offset, kBounceDuration);
        return;
    }
    KTPoint p = offset;
    // Without bounce, the offset is clamped. When the minimum exceeds the maximum, because content
    // is smaller than the view, the minimum wins.
    if (!m_bounceable) {
        const KTPoint minOffset = minimumContainerOffset();
        const KTPoint maxOffset = maximumContainerOffset();
        p.x = std::max(minOffset.x, std::min(maxOffset.x, p.x));
        p.y = std::max(minOffset.y, std::min(maxOffset.y, p.y));
    }
    m_container->setPosition(p);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

// The callback ends the per-frame delegate reports that animatedScrollStep sends while the move
// runs.
void KTScrollView::animateContentOffset(const KTPoint& offset, float duration) {
    KTFiniteTimeAction* scroll = KTMoveTo::create(duration, offset);
    KTFiniteTimeAction* done =
        KTCallFuncN::create(this, callfuncN_selector(KTScrollView::animatedScrollDone));
    m_container->runAction(KTSequence::createWithTwoActions(scroll, done));
    schedule(schedule_selector(KTScrollView::animatedScrollStep));
}

// A new drag stops only the reporting; the move action itself keeps running.
void KTScrollView::animatedScrollStep(float) {
    if (m_dragging) {
        unschedule(schedule_selector(KTScrollView::animatedScrollStep));
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void KTScrollView::animatedScrollDone(KTNode*) {
    unschedule(schedule_selector(KTScrollView::animatedScrollStep));
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

bool KTScrollView::isGliding() {
    return isScheduled(schedule_selector(KTScrollView::glideStep));
}

// Runs every frame after a moved drag ends.
void KTScrollView::glideStep(float) {
    if (m_dragging) {
        unschedule(schedule_selector(KTScrollView::glideStep));
        return;
    }
    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    // Stop limits are the bounce insets when bounceable, otherwise the hard offsets.
    KTPoint maxInset = m_bounceable ? m_maxInset : maximumContainerOffset();
    KTPoint minInset = m_bounceable ? m_minInset : minimumContainerOffset();
    // Read before setContentOffset may clamp it, so a non-bounceable glide that hits an edge is
    // detected below.
    const KTPoint reached = m_container->getPosition();
    m_scrollDistance = m_scrollDistance * kScrollDeaccelRate;
    setContentOffset(reached);

    bool slow = std::fabs(m_scrollDistance.x) <= kScrollDeaccelDist &&
                std::fabs(m_scrollDistance.y) <= kScrollDeaccelDist;
    // A position equal to a limit counts as outside, so a glide starting at an edge ends on its
    // first frame.
    bool outside = reached.y >= maxInset.y || reached.y <= minInset.y || reached.x >= maxInset.x ||
                   reached.x <= minInset.x;
    if (slow || outside) {
        unschedule(schedule_selector(KTScrollView::glideStep));
        settleContainer(true);
    }
}

// Only axes allowed by m_direction are clamped. For content smaller than the view, x rests at the
// maximum (0, left-aligned) and y at the minimum (200 in the example above, top-aligned).
void KTScrollView::settleContainer(bool animated) {
    const KTPoint minOffset = minimumContainerOffset();
    const KTPoint maxOffset = maximumContainerOffset();
    const KTPoint old = m_container->getPosition();
    KTPoint p = old;
    if (m_direction == kKTScrollViewDirectionBoth ||
        m_direction == kKTScrollViewDirectionHorizontal)
        p.x = std::min(std::max(p.x, minOffset.x), maxOffset.x);
    if (m_direction == kKTScrollViewDirectionBoth || m_direction == kKTScrollViewDirectionVertical)
        p.y = std::max(std::min(p.y, maxOffset.y), minOffset.y);
    // No call, and no delegate report, when already inside the limits.
    if (p.x != old.x || p.y != old.y)
        setContentOffset(p, animated);
}

// Keeps the content point under the zoom centre fixed on screen. The centre is the view centre, or
// the pinch midpoint while a pinch is active (m_touchLength non-zero).
void KTScrollView::setZoom(float scale) {
    // Compares the requested scale, not the clamped one.
    if (m_container->getScale() == scale)
        return;
    KTPoint center;
    if (m_touchLength == 0.0f)
        center = convertToWorldSpace(KTPoint(m_viewSize.width / 2, m_viewSize.height / 2));
    else
        center = m_touchPoint;
    // Example: container at (0,0), scale 1, scroll view at the world origin, centre (100,100).
    // Scaling to 2 maps that content point to (200,200), so the container shifts by (-100,-100).
    KTPoint oldCenter = m_container->convertToNodeSpace(center);
    m_container->setScale(std::max(m_minScale, std::min(m_maxScale, scale)));
    KTPoint newCenter = m_container->convertToWorldSpace(oldCenter);
    KTPoint offset = center - newCenter;
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
    setContentOffset(m_container->getPosition() + offset);
}

float KTScrollView::getZoom() {
    return m_container->getScale();
}

// Builds the view rect in the container's unscaled coordinates. Offset (-100,-50) at zoom 2 with a
// 200x200 view gives (50,25,100,100). A null node returns false.
bool KTScrollView::isNodeVisible(KTNode* node) {
    const KTPoint offset = getContentOffset();
    const float scale = getZoom();
    KTRect viewRect(-offset.x / scale, -offset.y / scale, m_viewSize.width / scale,
                    m_viewSize.height / scale);
    return node && viewRect.intersectsRect(node->boundingBox());
}

void KTScrollView::addChild(KTNode* child) {
    addChild(child, child->getZOrder(), child->getTag());
}

void KTScrollView::addChild(KTNode* child, int zOrder) {
    addChild(child, zOrder, child->getTag());
}

// Every child gets a bottom-left anchor. Only the container joins the scroll view directly;
// everything else goes into the container so it scrolls.
void KTScrollView::addChild(KTNode* child, int zOrder, int tag) {
    if (!child)
        return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(KTPointZero);
    if (m_container != child)
        m_container->addChild(child, zOrder, tag);
    else
        KTLayer::addChild(child, zOrder, tag);
}

void KTScrollView::registerWithTouchDispatcher() {
    // Not swallowing leaves touches available to other targeted delegates.
    KTDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority(), false);
}

void KTScrollView::setTouchEnabled(bool enabled) {
    KTLayer::setTouchEnabled(enabled);
    // Drops drag state and tracked touches, so a later enable starts with none.
    if (!enabled) {
        m_dragging = false;
        m_touchMoved = false;
        if (m_touches)
            m_touches->removeAllObjects();
    }
}

// Gives the on-screen rect in world space, using the product of this node's and every ancestor's
// scale.
KTRect KTScrollView::getVisibleRect() {
    KTPoint origin = convertToWorldSpace(KTPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (KTNode* p = m_parent; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A negative scale flips the rect. Origin x 300 with scaleX -1 and width 200 becomes origin
    // 100, width 200.
    if (scaleX < 0) {
        origin.x += m_viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += m_viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return KTRect(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
}

void KTScrollView::beginClipping() {
    if (!m_clippingToBounds)
        return;
    // Quads queued so far are drawn under the scissor they were meant for.
    ktFlushQuads();
    // Reset first, so endClipping turns scissoring off unless a parent rect is saved below.
    m_scissorRestored = false;
    KTRect frame = getVisibleRect();
    KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView();
    if (!view)
        return;
    if (view->isScissorEnabled()) {
        m_scissorRestored = true;
        m_parentScissorRect = view->getScissorRect();
        // Intersects with the parent's scissor. With no overlap, the parent's rect stays in force.
        if (frame.intersectsRect(m_parentScissorRect)) {
            float x = std::max(frame.getMinX(), m_parentScissorRect.getMinX());
            float y = std::max(frame.getMinY(), m_parentScissorRect.getMinY());
            float xx = std::min(frame.getMaxX(), m_parentScissorRect.getMaxX());
            float yy = std::min(frame.getMaxY(), m_parentScissorRect.getMaxY());
            view->setScissorInPoints(x, y, xx - x, yy - y);
        }
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width,
                                 frame.size.height);
    }
}

void KTScrollView::endClipping() {
    if (!m_clippingToBounds)
        return;
    // Flushes so children are drawn before the scissor is restored or disabled.
    ktFlushQuads();
    KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView();
    if (m_scissorRestored && view) {
        view->setScissorInPoints(m_parentScissorRect.origin.x, m_parentScissorRect.origin.y,
                                 m_parentScissorRect.size.width, m_parentScissorRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void KTScrollView::visit() {
    if (!m_visible)
        return;
    mxGLPushMatrix();
    bool gridActive = m_grid && m_grid->isActive();
    if (gridActive) {
        m_grid->beforeDraw();
        transformAncestors();
    }
    transform();
    beginClipping();
    // Children up to the first one with z order 0 or more are drawn before this node's own draw,
    // the rest after it, all inside the clip.
    if (m_children && m_children->count() > 0) {
        unsigned int i = 0;
        for (; i < m_children->count(); i++) {
            auto* child = static_cast<KTNode*>(m_children->objectAtIndex(i));
            if (child->getZOrder() >= 0)
                break;
            child->visit();
        }
        draw();
        for (; i < m_children->count(); i++)
            static_cast<KTNode*>(m_children->objectAtIndex(i))->visit();
    } else {
        draw();
    }
    endClipping();
    if (gridActive)
        m_grid->afterDraw(this);
    mxGLPopMatrix();
}

KTPoint KTScrollView::touchInLayer(KTTouch* touch) {
    return convertTouchToNodeSpace(touch);
}

KTPoint KTScrollView::touchInContainer(KTTouch* touch) {
    return m_container->convertTouchToNodeSpace(touch);
}

float KTScrollView::pointsToInches(float distance) {
    KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView();
    float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    return distance * scale / static_cast<float>(KTDevice::getDPI());
}

bool KTScrollView::ktTouchBegan(KTTouch* touch, KTEvent*) {
    if (!isVisible())
        return false;
    KTRect frame = getVisibleRect();
    // Refuses once more than two touches are tracked, once a drag has moved, or when the touch
    // falls outside the visible rect.
    if (m_touches->count() > 2 || m_touchMoved ||
        !frame.containsPoint(m_container->convertToWorldSpace(touchInContainer(touch))))
        return false;
    if (!m_touches->containsObject(touch))
        m_touches->addObject(touch);

    // The first finger starts a drag and clears any glide step.
    if (m_touches->count() == 1) {
        m_touchPoint = touchInLayer(touch);
        m_touchMoved = false;
        m_dragging = true;
        m_scrollDistance = KTPointZero;
        m_touchLength = 0;
    } else if (m_touches->count() == 2) {
        auto* first = static_cast<KTTouch*>(m_touches->objectAtIndex(0));
        auto* second = static_cast<KTTouch*>(m_touches->objectAtIndex(1));
        KTPoint a = touchInLayer(first), b = touchInLayer(second);
        m_touchPoint = KTPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        m_touchLength = ktpDistance(touchInContainer(first), touchInContainer(second));
        m_dragging = false;
    }
    return true;
}

void KTScrollView::ktTouchMoved(KTTouch* touch, KTEvent*) {
    if (!isVisible() || !m_touches->containsObject(touch))
        return;
    if (m_touches->count() == 1 && m_dragging) {
        KTRect frame = getVisibleRect();
        KTPoint newPoint = touchInLayer(static_cast<KTTouch*>(m_touches->objectAtIndex(0)));
        KTPoint move = newPoint - m_touchPoint;
        float distance;
        // Distance runs along the allowed axis, or is Euclidean for both axes.
        if (m_direction == kKTScrollViewDirectionVertical)
            distance = move.y;
        else if (m_direction == kKTScrollViewDirectionHorizontal)
            distance = move.x;
        else
            distance = std::sqrt(move.x * move.x + move.y * move.y);
        // Below the threshold the baseline is not advanced, so small moves accumulate. A move of
        // (3,4) is 5 points, 0.031 inch at 160 DPI, and is ignored.
        if (!m_touchMoved && std::fabs(pointsToInches(distance)) < kMoveInch)
            return;
        // The step that passes the threshold only marks the drag as moving.
        if (!m_touchMoved)
            move = KTPointZero;
        // The baseline advances on every step, so each move is a delta since the previous event.
        m_touchPoint = newPoint;
        m_touchMoved = true;
        // Scrolls only while the finger is inside the visible rect, though the baseline still
        // follows it outside.
        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (m_direction == kKTScrollViewDirectionVertical)
                move = KTPoint(0, move.y);
            else if (m_direction == kKTScrollViewDirectionHorizontal)
                move = KTPoint(move.x, 0);
            // Kept as the glide step for glideStep.
            m_scrollDistance = move;
            setContentOffset(m_container->getPosition() + move);
        }
    } else if (m_touches->count() == 2 && !m_dragging) {
        float length =
            ktpDistance(touchInContainer(static_cast<KTTouch*>(m_touches->objectAtIndex(0))),
                        touchInContainer(static_cast<KTTouch*>(m_touches->objectAtIndex(1))));
        // Zoom scales by the ratio of the current finger distance to the pinch's starting
        // distance.
        if (m_touchLength > 0)
            setZoom(getZoom() * length / m_touchLength);
    }
}

void KTScrollView::ktTouchEnded(KTTouch* touch, KTEvent*) {
    if (!isVisible())
        return;
    if (m_touches->containsObject(touch)) {
        // Gliding starts only when the last finger of a drag that actually moved lifts.
        if (m_touches->count() == 1 && m_touchMoved)
            schedule(schedule_selector(KTScrollView::glideStep));
        m_touches->removeObject(touch);
    }
    if (m_touches->count() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

// Cancelling drops the touch without gliding.
void KTScrollView::ktTouchCancelled(KTTouch* touch, KTEvent*) {
    if (!isVisible())
        return;
    m_touches->removeObject(touch);
    if (m_touches->count() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

} // namespace kite::extension
