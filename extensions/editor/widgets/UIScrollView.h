/*
 * Declares the scroll view and its inner container, together with the direction values, the event
 * kinds and the listener type. The view's child and node methods are overrides that forward to the
 * inner container, which is the part that actually moves. That container in turn reports the
 * view's size to its own children. The protected fields fall into touch points, hard and bounce
 * edges, inertia state and bounce state, shared by the implementation's methods and advanced from
 * update.
 */
#pragma once

#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UIScrollInterface.h"

namespace kite::ui {

// The moved content of a scroll view; its children size and place themselves against the
// visible view, not against the larger container.
class ScrollInnerContainer : public Layout {
public:
    static ScrollInnerContainer* create();
    // Returns the parent widget's size when attached; the container's real size is read through
    // Widget::getSize.
    const KTSize& getSize() const override;
};

// NONE, or any int outside these values, makes drags and inertia move nothing, because the
// switches fall through to their default.
enum SCROLLVIEW_DIR {
    SCROLLVIEW_DIR_NONE = 0,
    SCROLLVIEW_DIR_VERTICAL,
    SCROLLVIEW_DIR_HORIZONTAL,
    SCROLLVIEW_DIR_BOTH,
};

// SCROLL_TO events come from clamping during drags and inertia and from the bounce check.
// SCROLLING starts every scrollChildren call. BOUNCE events come when a bounce lands on an edge.
enum ScrollviewEventType {
    SCROLLVIEW_EVENT_SCROLL_TO_TOP = 0,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
    SCROLLVIEW_EVENT_SCROLLING,
    SCROLLVIEW_EVENT_BOUNCE_TOP,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
    SCROLLVIEW_EVENT_BOUNCE_LEFT,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT,
};

// Listener type: a KTObject member function taking the sender and the event. The macro casts a
// matching member function to it.
typedef void (kite::KTObject::*SEL_ScrollViewEvent)(kite::KTObject*, ScrollviewEventType);
#define scrollvieweventselector(_SELECTOR) static_cast<kite::ui::SEL_ScrollViewEvent>(&_SELECTOR)

// A clipping window onto a larger inner container, dragged along its direction, with inertia
// after a fast release and an optional bounce past the edges.
class ScrollView : public Layout, public UIScrollInterface {
public:
    ScrollView();
    ~ScrollView() override;

    static ScrollView* create();
    static kite::KTObject* createInstance();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    std::string getDescription() const override;

    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(KTNode* child) override;
    void removeChild(KTNode* child, bool cleanup) override;
    KTArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    KTNode* getChildByTag(int tag) override;
    Widget* getChildByName(const char* name) override;
    void addNode(KTNode* node) override;
    void addNode(KTNode* node, int zOrder) override;
    void addNode(KTNode* node, int zOrder, int tag) override;
    KTNode* getNodeByTag(int tag) override;
    KTArray* getNodes() override;
    void removeNode(KTNode* node) override;
    void removeNodeByTag(int tag) override;
    void removeAllNodes() override;
    void setLayoutType(int type) override;
    int getLayoutType() const override;
    void doLayout() override;

    bool onTouchBegan(KTTouch* touch, KTEvent* event) override;
    void onTouchMoved(KTTouch* touch, KTEvent* event) override;
    void onTouchEnded(KTTouch* touch, KTEvent* event) override;
    void onTouchCancelled(KTTouch* touch, KTEvent* event) override;
    void interceptTouchEvent(int handleState, Widget* sender, const KTPoint& touchPoint) override;

    virtual void setDirection(int dir) { m_direction = dir; }
    int getDirection() const { return m_direction; }
    // Returns false when the move was cut short at an edge.
    virtual bool scrollChildren(float touchOffsetX, float touchOffsetY);
    virtual void endSlide();

    Layout* getInnerContainer() const { return m_innerContainer; }
    // Sizes below the view size are raised to it, and the container is shifted and pinned so it
    // covers the view.
    void setInnerContainerSize(const KTSize& size);
    const KTSize& getInnerContainerSize() const;
    // Switches drag clamping to the inner bounce edges and lets checkNeedBounce pull the container
    // back.
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    // When off, a release can still bounce but never coasts.
    void setInertiaScrollEnabled(bool enabled) { m_inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertiaScrollEnabled; }
    void addEventListenerScrollView(kite::KTObject* target, SEL_ScrollViewEvent selector);

    bool isAutoScrolling() const { return m_autoScrolling; }
    bool isBouncing() const { return m_bouncing; }
    float getAutoScrollSpeed() const { return m_autoScrollSpeed; }
    float getBounceSpeed() const { return m_bounceSpeed; }

protected:
    void handlePress(const KTPoint& touchPoint) override;
    void handleMove(const KTPoint& touchPoint) override;
    void handleRelease(const KTPoint& touchPoint) override;
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void startAutoScrollChildrenWithOriginalSpeed(const KTPoint& dir, float v, bool attenuated,
                                                  float acceleration);
    void stopAutoScrollChildren();
    void autoScrollChildren(float dt);
    bool checkNeedBounce();
    void startBounceChildren(float v);
    void stopBounceChildren();
    void bounceChildren(float dt);
    bool bounceScrollChildren(float touchOffsetX, float touchOffsetY);
    void moveChildren(float offsetX, float offsetY);
    void scrollEvent(ScrollviewEventType event);

    ScrollInnerContainer* m_innerContainer = nullptr;
    // Starts vertical. It is held as an int, so setDirection accepts any value.
    int m_direction = SCROLLVIEW_DIR_VERTICAL;
    // Touch points in the view's node space. The moving point is the last one scrolled to and is
    // used to compute each move's delta.
    KTPoint m_touchBeganPoint;
    KTPoint m_touchMovedPoint;
    KTPoint m_touchEndedPoint;
    KTPoint m_touchMovingPoint;
    KTPoint m_autoScrollDir;
    // Hard edges in view space: bottom and left stay 0, while top and right become the view height
    // and width on resize.
    float m_topBoundary = 0.0f;
    float m_bottomBoundary = 0.0f;
    float m_leftBoundary = 0.0f;
    float m_rightBoundary = 0.0f;
    // Drag limits while bounce is on, a third of the view inside the hard edges.
    float m_bounceTopBoundary = 0.0f;
    float m_bounceBottomBoundary = 0.0f;
    float m_bounceLeftBoundary = 0.0f;
    float m_bounceRightBoundary = 0.0f;
    bool m_autoScrolling = false;
    // Seconds since the current inertia began; reset when it stops.
    float m_autoScrollTime = 0.0f;
    float m_autoScrollSpeed = 0.0f;
    // Acceleration in units per second squared; it is negative so inertia slows down.
    float m_autoScrollAcceleration = -1000.0f;
    bool m_autoScrollAttenuated = false;
    bool m_pressed = false;
    // Seconds the current press has lasted; the release distance is divided by it.
    float m_slideTime = 0.0f;
    // Distance a child touch must travel before the view takes over the drag.
    float m_childFocusCancelOffset = 5.0f;
    // Set by checkNeedBounce for each edge that shows a gap, and cleared when a bounce stops.
    bool m_leftBounceNeeded = false;
    bool m_topBounceNeeded = false;
    bool m_rightBounceNeeded = false;
    bool m_bottomBounceNeeded = false;
    bool m_bounceEnabled = false;
    bool m_bouncing = false;
    // Unit vector from checkNeedBounce pointing back toward the view edges.
    KTPoint m_bounceDir;
    float m_bounceSpeed = 0.0f;
    bool m_inertiaScrollEnabled = true;
    kite::KTObject* m_scrollViewEventListener = nullptr;
    SEL_ScrollViewEvent m_scrollViewEventSelector = nullptr;
};

} // namespace kite::ui
