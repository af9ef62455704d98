/*
 * Implements a paged container whose pages sit side by side, each as wide as the view and offset
 * by its distance from the current page. Dragging shifts all pages together, clamped at the first
 * and last page. On release the view picks the next, previous or same page. scrollToPage then sets
 * up an automatic scroll that update plays out over 0.2 seconds before notifying the listener.
 * Children that forward their touches through interceptTouchEvent drive the same press, move and
 * release handlers.
 */
#include "extensions/editor/widgets/UIPageView.h"

#include <cmath>

#include "extensions/editor/reader/ObjectFactory.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/input/KTTouch.h"

namespace kite::ui {

// Registers the PageView name with the object factory, so readers can build one by name.
static kite::extension::ObjectFactory::TInfo s_pageViewType("PageView", &PageView::createInstance);

namespace {
// Seconds an automatic page turn takes, whatever the distance.
constexpr float kPageTurnDuration = 0.2f;
} // namespace

PageView::PageView() = default;

PageView::~PageView() {
    m_pageViewEventListener = nullptr;
    m_pageViewEventSelector = nullptr;
    if (m_pages)
        m_pages->removeAllObjects();
    KT_SAFE_RELEASE(m_pages);
}

PageView* PageView::create() {
    return ktCreate<PageView>();
}

kite::KTObject* PageView::createInstance() {
    return create();
}

bool PageView::init() {
    if (!Layout::init())
        return false;
    m_pages = KTArray::create();
    if (!m_pages)
        return false;
    m_pages->retain();
    // Clipping hides the pages lying outside the view.
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter() {
    Layout::onEnter();
    // Scheduling update for every frame lets automatic scrolls advance.
    scheduleUpdate();
}

std::string PageView::getDescription() const {
    return "PageView";
}

Widget* PageView::createCloneInstance() {
    return create();
}

void PageView::doLayout() {
    // This class places the pages itself, so the layout pass only clears its dirty flag.
    m_doLayoutDirty = false;
}

// The boundary pages are the first and last in the array; both become null when there are no
// pages.
void PageView::updateBoundaryPages() {
    if (m_pages->count() == 0) {
        m_leftChild = nullptr;
        m_rightChild = nullptr;
        return;
    }
    m_leftChild = static_cast<Widget*>(m_pages->objectAtIndex(0));
    m_rightChild = static_cast<Widget*>(m_pages->lastObject());
}

void PageView::addPage(Widget* page) {
    // Only container widgets are accepted, and a page already in the view is not added a second
    // time.
    if (!page || page->getWidgetType() != WidgetTypeContainer || m_pages->containsObject(page))
        return;
    KTSize pageSize = page->getSize();
    if (pageSize.width != m_size.width || pageSize.height != m_size.height)
        page->setSize(m_size);
    const int index = static_cast<int>(m_pages->count());
    // Places the page relative to the current page: with a width of 320 and current page 1, the
    // page at index 3 goes to x = 640.
    page->setPosition(KTPoint(m_size.width * (index - m_curPageIdx), 0.0f));
    m_pages->addObject(page);
    addChild(page);
    updateBoundaryPages();
}

void PageView::removeChild(KTNode* child) {
    removeChild(child, true);
}

void PageView::removeChild(KTNode* child, bool cleanup) {
    // A page is taken out of the page array before the node removal, then the boundary pages are
    // refreshed.
    if (child && m_pages->containsObject(child))
        m_pages->removeObject(child);
    Layout::removeChild(child, cleanup);
    updateBoundaryPages();
}

void PageView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    m_pages->removeAllObjects();
    Layout::removeAllChildrenWithCleanup(cleanup);
    updateBoundaryPages();
}

void PageView::scrollToPage(int idx) {
    if (idx < 0 || idx >= static_cast<int>(m_pages->count()))
        return;
    m_curPageIdx = idx;
    auto* page = static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(idx)));
    // Moving every page by the negation of this page's x brings it to x = 0. A page at 320 gives a
    // distance of -320, a speed of 1600 per second and direction 0.
    m_autoScrollDistance = -page->getPosition().x;
    m_autoScrollSpeed = std::fabs(m_autoScrollDistance) / kPageTurnDuration;
    m_autoScrollDir = m_autoScrollDistance > 0.0f ? 1 : 0;
    m_autoScrolling = true;
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    m_rightBoundary = m_size.width;
    if (!m_pages) // the layout's init sizes the view before the page list exists
        return;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_pages, obj) {
        static_cast<Widget*>(obj)->setSize(m_size);
    }
    const int count = static_cast<int>(m_pages->count());
    if (count == 0) {
        m_curPageIdx = 0;
        return;
    }
    if (m_curPageIdx >= count)
        m_curPageIdx = count - 1;
    // Lays every page out again around the current one at the new width.
    for (int i = 0; i < count; ++i) {
        auto* page = static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(i)));
        page->setPosition(KTPoint((i - m_curPageIdx) * m_size.width, 0.0f));
    }
}

bool PageView::scrollPages(float touchOffset) {
    if (m_pages->count() == 0 || !m_leftChild || !m_rightChild)
        return false;
    float offset = touchOffset;
    bool result = true;
    // The clamp stops the first page's left edge from passing the left boundary while dragging
    // right, and the last page's right edge from passing the right boundary while dragging left. A
    // clamped move returns false.
    if (m_touchMoveDir == PAGEVIEW_TOUCHRIGHT &&
        m_leftBoundary <= m_leftChild->getLeftInParent() + offset) {
        offset = m_leftBoundary - m_leftChild->getLeftInParent();
        result = false;
    } else if (m_touchMoveDir == PAGEVIEW_TOUCHLEFT &&
               m_rightBoundary >= m_rightChild->getRightInParent() + offset) {
        offset = m_rightBoundary - m_rightChild->getRightInParent();
        result = false;
    }
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_pages, obj) {
        auto* page = static_cast<Widget*>(obj);
        m_movePagePoint = KTPoint(page->getPosition().x + offset, page->getPosition().y);
        page->setPosition(m_movePagePoint);
    }
    return result;
}

void PageView::update(float dt) {
    if (!m_autoScrolling)
        return;
    const float step = m_autoScrollSpeed * dt;
    bool ended = false;
    // Direction 1 moves the pages right by one step each frame, and the last step moves only what
    // remains. With a distance of 320, a speed of 1600 and dt 0.1, the first frame moves 160 and
    // the second moves the final 160 and stops. Direction 0 mirrors this for a negative distance.
    if (m_autoScrollDir == 1) {
        float move = step;
        if (m_autoScrollDistance - step <= 0.0f) {
            move = m_autoScrollDistance;
            m_autoScrollDistance = 0.0f;
            m_autoScrolling = false;
            ended = true;
        } else {
            m_autoScrollDistance -= step;
        }
        scrollPages(move);
    } else {
        if (m_autoScrollDistance + step >= 0.0f) {
            scrollPages(m_autoScrollDistance);
            m_autoScrollDistance = 0.0f;
            m_autoScrolling = false;
            ended = true;
        } else {
            m_autoScrollDistance += step;
            scrollPages(-step);
        }
    }
    // The listener hears of a turn only when the automatic scroll reaches its end.
    if (ended)
        pageTurningEvent();
}

void PageView::addEventListenerPageView(kite::KTObject* target, SEL_PageViewEvent selector) {
    m_pageViewEventListener = target;
    m_pageViewEventSelector = selector;
}

void PageView::pageTurningEvent() {
    if (m_pageViewEventListener && m_pageViewEventSelector)
        (m_pageViewEventListener->*m_pageViewEventSelector)(this, PAGEVIEW_EVENT_TURNING);
}

void PageView::handlePress(const KTPoint& touchPoint) {
    // Keeps the x of the last touch in the view's own space; each move is measured from it.
    m_touchStartLocation = convertToNodeSpace(touchPoint).x;
}

void PageView::handleMove(const KTPoint& touchPoint) {
    const float x = convertToNodeSpace(touchPoint).x;
    // The offset runs from the previous move, not from the press, and a zero offset keeps the
    // previous direction.
    const float offset = x - m_touchStartLocation;
    m_touchStartLocation = x;
    if (offset < 0.0f)
        m_touchMoveDir = PAGEVIEW_TOUCHLEFT;
    else if (offset > 0.0f)
        m_touchMoveDir = PAGEVIEW_TOUCHRIGHT;
    scrollPages(offset);
}

void PageView::handleRelease(const KTPoint& touchPoint) {
    const int count = static_cast<int>(m_pages->count());
    if (count == 0 || m_curPageIdx >= count)
        return;
    auto* page =
        static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(m_curPageIdx)));
    if (!page)
        return;
    // Past half a page to the left turns to the next page, and past half to the right to the
    // previous one; otherwise the current page springs back. With a width of 320, x = -200 turns
    // forward. The first or last page has no page to turn to, so the pages are moved back by -x at
    // once.
    const float x = page->getPosition().x;
    const float halfWidth = m_size.width / 2.0f;
    if (x <= -halfWidth) {
        if (m_curPageIdx + 1 < count)
            scrollToPage(m_curPageIdx + 1);
        else
            scrollPages(-x);
    } else if (x >= halfWidth) {
        if (m_curPageIdx > 0)
            scrollToPage(m_curPageIdx - 1);
        else
            scrollPages(-x);
    } else {
        scrollToPage(m_curPageIdx);
    }
}

bool PageView::onTouchBegan(KTTouch* touch, KTEvent* event) {
    bool pass = Layout::onTouchBegan(touch, event);
    // m_hitted is read after the base call, so only a touch that hit the view starts tracking.
    if (m_hitted)
        handlePress(touch->getLocation());
    return pass;
}

void PageView::onTouchMoved(KTTouch* touch, KTEvent* event) {
    m_touchMovePos = touch->getLocation();
    handleMove(m_touchMovePos);
    // Passes the move up, so an enclosing widget can react to the drag too.
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(TOUCH_EVENT_MOVED, this, m_touchMovePos);
    moveEvent();
}

void PageView::onTouchEnded(KTTouch* touch, KTEvent* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(m_touchEndPos);
}

void PageView::onTouchCancelled(KTTouch* touch, KTEvent* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

void PageView::interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) {
    switch (handleState) {
        case TOUCH_EVENT_BEGAN:
            handlePress(touchPoint);
            break;
        case TOUCH_EVENT_MOVED:
            // A child's drag becomes a page drag only once it has moved horizontally more than
            // m_childFocusCancelOffset from its start; the child then loses focus.
            if (std::fabs(sender->getTouchStartPos().x - touchPoint.x) > m_childFocusCancelOffset) {
                sender->setFocused(false);
                handleMove(touchPoint);
            }
            break;
        case TOUCH_EVENT_ENDED:
            handleRelease(touchPoint);
            break;
        default:
            break;
    }
}

void PageView::copySpecialProperties(Widget* widget) {
    // Only a PageView model passes on its layout properties.
    if (dynamic_cast<PageView*>(widget))
        Layout::copySpecialProperties(widget);
}

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* view = dynamic_cast<PageView*>(model);
    if (!view)
        return;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(view->m_pages, obj) {
        // Each page of the model is cloned and added, placed relative to this view's current page.
        addPage(static_cast<Widget*>(obj)->clone());
    }
}

} // namespace kite::ui
