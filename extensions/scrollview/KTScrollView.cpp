#include "extensions/scrollview/KTScrollView.h"

#include <cmath>

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/effects/KTGridBase.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/math/GL/matrix.h"
#include "kite/platform/KTDevice.h"
#include "kite/platform/KTEGLViewProtocol.h"
#include "kite/platform/KTGL.h"

namespace kite::extension {

namespace {
constexpr float kScrollDeaccelRate = 0.95f;
constexpr float kScrollDeaccelDist = 1.0f;
constexpr float kBounceDuration = 0.15f;
constexpr float kInsetRatio = 0.2f;
constexpr float kMoveInch = 7.0f / 160.0f;
} // namespace

KTScrollView::~KTScrollView() {
    if (m_pTouches)
        m_pTouches->release();
}

KTScrollView* KTScrollView::create() {
    auto* view = new KTScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

KTScrollView* KTScrollView::create(const KTSize& viewSize, KTNode* container) {
    auto* view = new KTScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool KTScrollView::init() {
    return initWithViewSize(KTSize(200, 200), nullptr);
}

bool KTScrollView::initWithViewSize(const KTSize& viewSize, KTNode* container) {
    if (!KTLayer::init())
        return false;
    m_pContainer = container;
    if (!m_pContainer) {
        m_pContainer = KTLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(KTPointZero);
    }
    setViewSize(viewSize);
    setTouchEnabled(true);
    if (!m_pTouches)
        m_pTouches = new KTArray();
    m_delegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kKTScrollViewDirectionBoth;
    m_pContainer->setPosition(KTPointZero);
    m_fTouchLength = 0;
    addChild(m_pContainer);
    m_fMinScale = m_fMaxScale = 1;
    return true;
}

void KTScrollView::setViewSize(const KTSize& size) {
    m_tViewSize = size;
    KTNode::setContentSize(size);
}

void KTScrollView::setContainer(KTNode* container) {
    if (!container)
        return;
    removeAllChildrenWithCleanup(true);
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(KTPointZero);
    addChild(m_pContainer);
    setViewSize(m_tViewSize);
}

void KTScrollView::setContentSize(const KTSize& size) {
    if (m_pContainer) {
        m_pContainer->setContentSize(size);
        updateBounceInsets();
    }
}

const KTSize& KTScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : m_contentSize;
}

void KTScrollView::updateBounceInsets() {
    KTPoint margin(m_tViewSize.width * kInsetRatio, m_tViewSize.height * kInsetRatio);
    m_fMaxInset = maximumContainerOffset() + margin;
    m_fMinInset = minimumContainerOffset() - margin;
}

KTPoint KTScrollView::maximumContainerOffset() {
    return KTPointZero;
}

KTPoint KTScrollView::minimumContainerOffset() {
    const KTSize& content = m_pContainer->getContentSize();
    return KTPoint(m_tViewSize.width - content.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - content.height * m_pContainer->getScaleY());
}

KTPoint KTScrollView::getContentOffset() {
    return m_pContainer->getPosition();
}

void KTScrollView::setContentOffset(const KTPoint& offset, bool animated) {
    if (animated) {
        animateContentOffset(offset, kBounceDuration);
        return;
    }
    KTPoint p = offset;
    if (!m_bBounceable) {
        const KTPoint minOffset = minimumContainerOffset();
        const KTPoint maxOffset = maximumContainerOffset();
        p.x = std::max(minOffset.x, std::min(maxOffset.x, p.x));
        p.y = std::max(minOffset.y, std::min(maxOffset.y, p.y));
    }
    m_pContainer->setPosition(p);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void KTScrollView::animateContentOffset(const KTPoint& offset, float duration) {
    KTFiniteTimeAction* scroll = KTMoveTo::create(duration, offset);
    KTFiniteTimeAction* done =
        KTCallFuncN::create(this, callfuncN_selector(KTScrollView::animatedScrollDone));
    m_pContainer->runAction(KTSequence::createWithTwoActions(scroll, done));
    schedule(schedule_selector(KTScrollView::animatedScrollStep));
}

void KTScrollView::animatedScrollStep(float) {
    if (m_bDragging) {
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

void KTScrollView::glideStep(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(KTScrollView::glideStep));
        return;
    }
    m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
    KTPoint maxInset = m_bBounceable ? m_fMaxInset : maximumContainerOffset();
    KTPoint minInset = m_bBounceable ? m_fMinInset : minimumContainerOffset();
    const KTPoint reached = m_pContainer->getPosition();
    m_tScrollDistance = m_tScrollDistance * kScrollDeaccelRate;
    setContentOffset(reached);

    bool slow = std::fabs(m_tScrollDistance.x) <= kScrollDeaccelDist &&
                std::fabs(m_tScrollDistance.y) <= kScrollDeaccelDist;
    bool outside = reached.y >= maxInset.y || reached.y <= minInset.y || reached.x >= maxInset.x ||
                   reached.x <= minInset.x;
    if (slow || outside) {
        unschedule(schedule_selector(KTScrollView::glideStep));
        settleContainer(true);
    }
}

void KTScrollView::settleContainer(bool animated) {
    const KTPoint minOffset = minimumContainerOffset();
    const KTPoint maxOffset = maximumContainerOffset();
    const KTPoint old = m_pContainer->getPosition();
    KTPoint p = old;
    if (m_eDirection == kKTScrollViewDirectionBoth ||
        m_eDirection == kKTScrollViewDirectionHorizontal)
        p.x = std::min(std::max(p.x, minOffset.x), maxOffset.x);
    if (m_eDirection == kKTScrollViewDirectionBoth ||
        m_eDirection == kKTScrollViewDirectionVertical)
        p.y = std::max(std::min(p.y, maxOffset.y), minOffset.y);
    if (p.x != old.x || p.y != old.y)
        setContentOffset(p, animated);
}

void KTScrollView::setZoom(float scale) {
    if (m_pContainer->getScale() == scale)
        return;
    KTPoint center;
    if (m_fTouchLength == 0.0f)
        center = convertToWorldSpace(KTPoint(m_tViewSize.width / 2, m_tViewSize.height / 2));
    else
        center = m_tTouchPoint;
    KTPoint oldCenter = m_pContainer->convertToNodeSpace(center);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    KTPoint newCenter = m_pContainer->convertToWorldSpace(oldCenter);
    KTPoint offset = center - newCenter;
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + offset);
}

float KTScrollView::getZoom() {
    return m_pContainer->getScale();
}

bool KTScrollView::isNodeVisible(KTNode* node) {
    const KTPoint offset = getContentOffset();
    const float scale = getZoom();
    KTRect viewRect(-offset.x / scale, -offset.y / scale, m_tViewSize.width / scale,
                    m_tViewSize.height / scale);
    return node && viewRect.intersectsRect(node->boundingBox());
}

void KTScrollView::addChild(KTNode* child) {
    addChild(child, child->getZOrder(), child->getTag());
}

void KTScrollView::addChild(KTNode* child, int zOrder) {
    addChild(child, zOrder, child->getTag());
}

void KTScrollView::addChild(KTNode* child, int zOrder, int tag) {
    if (!child)
        return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(KTPointZero);
    if (m_pContainer != child)
        m_pContainer->addChild(child, zOrder, tag);
    else
        KTLayer::addChild(child, zOrder, tag);
}

void KTScrollView::registerWithTouchDispatcher() {
    KTDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority(), false);
}

void KTScrollView::setTouchEnabled(bool enabled) {
    KTLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches)
            m_pTouches->removeAllObjects();
    }
}

KTRect KTScrollView::getVisibleRect() {
    KTPoint origin = convertToWorldSpace(KTPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (KTNode* p = m_parent; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    if (scaleX < 0) {
        origin.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return KTRect(origin.x, origin.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

void KTScrollView::beginClipping() {
    if (!m_bClippingToBounds)
        return;
    m_bScissorRestored = false;
    KTRect frame = getVisibleRect();
    KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView();
    if (!view)
        return;
    if (view->isScissorEnabled()) {
        m_bScissorRestored = true;
        m_tParentScissorRect = view->getScissorRect();
        if (frame.intersectsRect(m_tParentScissorRect)) {
            float x = std::max(frame.getMinX(), m_tParentScissorRect.getMinX());
            float y = std::max(frame.getMinY(), m_tParentScissorRect.getMinY());
            float xx = std::min(frame.getMaxX(), m_tParentScissorRect.getMaxX());
            float yy = std::min(frame.getMaxY(), m_tParentScissorRect.getMaxY());
            view->setScissorInPoints(x, y, xx - x, yy - y);
        }
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width,
                                 frame.size.height);
    }
}

void KTScrollView::endClipping() {
    if (!m_bClippingToBounds)
        return;
    KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView();
    if (m_bScissorRestored && view) {
        view->setScissorInPoints(m_tParentScissorRect.origin.x, m_tParentScissorRect.origin.y,
                                 m_tParentScissorRect.size.width, m_tParentScissorRect.size.height);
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
    return m_pContainer->convertTouchToNodeSpace(touch);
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
    if (m_pTouches->count() > 2 || m_bTouchMoved ||
        !frame.containsPoint(m_pContainer->convertToWorldSpace(touchInContainer(touch))))
        return false;
    if (!m_pTouches->containsObject(touch))
        m_pTouches->addObject(touch);

    if (m_pTouches->count() == 1) {
        m_tTouchPoint = touchInLayer(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = KTPointZero;
        m_fTouchLength = 0;
    } else if (m_pTouches->count() == 2) {
        auto* first = static_cast<KTTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<KTTouch*>(m_pTouches->objectAtIndex(1));
        KTPoint a = touchInLayer(first), b = touchInLayer(second);
        m_tTouchPoint = KTPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        m_fTouchLength = ktpDistance(touchInContainer(first), touchInContainer(second));
        m_bDragging = false;
    }
    return true;
}

void KTScrollView::ktTouchMoved(KTTouch* touch, KTEvent*) {
    if (!isVisible() || !m_pTouches->containsObject(touch))
        return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        KTRect frame = getVisibleRect();
        KTPoint newPoint = touchInLayer(static_cast<KTTouch*>(m_pTouches->objectAtIndex(0)));
        KTPoint move = newPoint - m_tTouchPoint;
        float distance;
        if (m_eDirection == kKTScrollViewDirectionVertical)
            distance = move.y;
        else if (m_eDirection == kKTScrollViewDirectionHorizontal)
            distance = move.x;
        else
            distance = std::sqrt(move.x * move.x + move.y * move.y);
        if (!m_bTouchMoved && std::fabs(pointsToInches(distance)) < kMoveInch)
            return;
        // The step that passes the threshold only marks the drag as moving.
        if (!m_bTouchMoved)
            move = KTPointZero;
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;
        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kKTScrollViewDirectionVertical)
                move = KTPoint(0, move.y);
            else if (m_eDirection == kKTScrollViewDirectionHorizontal)
                move = KTPoint(move.x, 0);
            m_tScrollDistance = move;
            setContentOffset(m_pContainer->getPosition() + move);
        }
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        float length =
            ktpDistance(touchInContainer(static_cast<KTTouch*>(m_pTouches->objectAtIndex(0))),
                        touchInContainer(static_cast<KTTouch*>(m_pTouches->objectAtIndex(1))));
        if (m_fTouchLength > 0)
            setZoom(getZoom() * length / m_fTouchLength);
    }
}

void KTScrollView::ktTouchEnded(KTTouch* touch, KTEvent*) {
    if (!isVisible())
        return;
    if (m_pTouches->containsObject(touch)) {
        if (m_pTouches->count() == 1 && m_bTouchMoved)
            schedule(schedule_selector(KTScrollView::glideStep));
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void KTScrollView::ktTouchCancelled(KTTouch* touch, KTEvent*) {
    if (!isVisible())
        return;
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

} // namespace kite::extension
