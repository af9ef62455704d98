/*
 * Declares a page-by-page container that is both a Layout and a drag target of the scroll
 * interface. Pages sit in an array and are tracked by the current index. Fields for touch
 * direction and start location, the left and right child, the boundaries and the auto-scroll
 * distance, speed and direction carry the drag and turning state from one call to the next.
 * Page-turn notification goes through one stored target and one member-function selector.
 */
#pragma once

#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UIScrollInterface.h"

namespace kite::ui {

enum PVTouchDir { PAGEVIEW_TOUCHLEFT = 0, PAGEVIEW_TOUCHRIGHT };
enum PageViewEventType { PAGEVIEW_EVENT_TURNING = 0 };

// A page-turn handler is a member function of a KTObject that takes the sending object and the
// event type; the macro below casts a member function address to this type, so the function must
// have that signature.
typedef void (kite::KTObject::*SEL_PageViewEvent)(kite::KTObject*, PageViewEventType);
#define pagevieweventselector(_SELECTOR) static_cast<kite::ui::SEL_PageViewEvent>(&_SELECTOR)

// One page at a time out of a row of container pages; a release turns to the next or previous
// page or snaps back, animated over 0.2 s.
class PageView : public Layout, public UIScrollInterface {
public:
    PageView();
    ~PageView() override;

    static PageView* create();
    static kite::KTObject* createInstance();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void removeChild(KTNode* child) override;
    void removeChild(KTNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    bool onTouchBegan(KTTouch* touch, KTEvent* event) override;
    void onTouchMoved(KTTouch* touch, KTEvent* event) override;
    void onTouchEnded(KTTouch* touch, KTEvent* event) override;
    void onTouchCancelled(KTTouch* touch, KTEvent* event) override;
    void interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) override;
    // The layout type is fixed: the setter ignores its argument and the getter returns
    // LAYOUT_ABSOLUTE whatever was passed.
    void setLayoutType(int type) override {}
    int getLayoutType() const override { return LAYOUT_ABSOLUTE; }
    void doLayout() override;
    std::string getDescription() const override;

    void addPage(Widget* page);
    KTArray* getPages() const { return m_pages; }
    void scrollToPage(int idx);
    int getCurPageIndex() const { return m_curPageIdx; }
    bool isAutoScrolling() const { return m_autoScrolling; }
    void addEventListenerPageView(kite::KTObject* target, SEL_PageViewEvent selector);

protected:
    void handlePress(const KTPoint& touchPoint) override;
    void handleMove(const KTPoint& touchPoint) override;
    void handleRelease(const KTPoint& touchPoint) override;
    virtual bool scrollPages(float touchOffset);
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void updateBoundaryPages();
    void pageTurningEvent();

    int m_curPageIdx = 0;
    KTArray* m_pages = nullptr;
    int m_touchMoveDir = PAGEVIEW_TOUCHLEFT;
    float m_touchStartLocation = 0.0f;
    KTPoint m_movePagePoint;
    Widget* m_leftChild = nullptr;
    Widget* m_rightChild = nullptr;
    float m_leftBoundary = 0.0f;
    float m_rightBoundary = 0.0f;
    bool m_autoScrolling = false;
    float m_autoScrollDistance = 0.0f;
    float m_autoScrollSpeed = 0.0f;
    int m_autoScrollDir = 0;
    float m_childFocusCancelOffset = 5.0f;
    // These two fields hold one target and selector pair, and both start null.
    kite::KTObject* m_pageViewEventListener = nullptr;
    SEL_PageViewEvent m_pageViewEventSelector = nullptr;
};

} // namespace kite::ui
