/*
 * Declares a layer that shows part of a larger container node through a fixed-size view, moving
 * the container by one-finger drags, flick glides and pinch zoom, and telling an optional delegate
 * when the content moves or zooms. The touch handlers, glideStep and the content-offset calls all
 * act on the container's position, while the minimum and maximum container offsets bound where it
 * may rest. When clipping is on, visit limits drawing to the view, bracketed by beginClipping and
 * endClipping. Adding children and the content size are overridden, so they do not take plain
 * layer behaviour.
 */
#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
class KTNode;
} // namespace kite

namespace kite::extension {

class KTScrollView;

// Told when the content moves or zooms.
class KTScrollViewDelegate {
public:
    virtual ~KTScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(KTScrollView* view) = 0;
    virtual void scrollViewDidZoom(KTScrollView* view) = 0;
};

// setDirection and getDirection keep the direction as a plain int, so these values are compared as
// numbers; a new view starts at kKTScrollViewDirectionBoth.
enum KTScrollViewDirection {
    kKTScrollViewDirectionHorizontal = 0,
    kKTScrollViewDirectionVertical = 1,
    kKTScrollViewDirectionBoth = 2,
};

// A window (the view) onto a larger container: drag it with one finger, flick it to glide,
// pinch to zoom. Drawing is clipped to the view with the scissor box; when bounceable, the
// content may run past its edges and is pulled back.
class KTScrollView : public KTLayer {
public:
    KTScrollView() = default;
    ~KTScrollView() override;

    static KTScrollView* create();
    static KTScrollView* create(const KTSize& viewSize, KTNode* container = nullptr);
    bool init() override;
    bool initWithViewSize(const KTSize& viewSize, KTNode* container = nullptr);

    void setContentOffset(const KTPoint& offset, bool animated = false);
    KTPoint getContentOffset();
    void animateContentOffset(const KTPoint& offset, float duration);
    void setZoom(float scale);
    float getZoom();
    KTPoint minimumContainerOffset();
    KTPoint maximumContainerOffset();
    bool isNodeVisible(KTNode* node);

    const KTSize& getViewSize() const { return m_viewSize; }
    void setViewSize(const KTSize& size);
    KTNode* getContainer() { return m_container; }
    void setContainer(KTNode* container);
    // Virtual so a subclass can react to a change of direction; this version stores the value
    // unchecked, so an int outside the enum is kept as given.
    virtual void setDirection(int direction) { m_direction = direction; }
    int getDirection() const { return m_direction; }
    bool isBounceable() const { return m_bounceable; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    float getMinScale() const { return m_minScale; }
    // Both scale bounds start at 1 and their setters store the value unchecked, so nothing here
    // keeps the minimum at or below the maximum.
    void setMinScale(float scale) { m_minScale = scale; }
    float getMaxScale() const { return m_maxScale; }
    void setMaxScale(float scale) { m_maxScale = scale; }
    KTScrollViewDelegate* getDelegate() { return m_delegate; }
    // The delegate is held as a plain pointer with no retain, so it must outlive the view or be
    // cleared with setDelegate(nullptr).
    void setDelegate(KTScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    const KTPoint& getScrollDistance() const { return m_scrollDistance; }
    bool isGliding();

    void setContentSize(const KTSize& size) override;
    const KTSize& getContentSize() const override;
    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void visit() override;
    bool ktTouchBegan(KTTouch* touch, KTEvent* event) override;
    void ktTouchMoved(KTTouch* touch, KTEvent* event) override;
    void ktTouchEnded(KTTouch* touch, KTEvent* event) override;
    void ktTouchCancelled(KTTouch* touch, KTEvent* event) override;
    void registerWithTouchDispatcher() override;
    void setTouchEnabled(bool enabled) override;

    // The view's rectangle in world space.
    KTRect getVisibleRect();

    // One glide frame: moves by the scroll distance and slows down.
    void glideStep(float dt);

protected:
    void updateBounceInsets();
    void settleContainer(bool animated);
    void animatedScrollStep(float dt);
    void animatedScrollDone(KTNode* node);
    void beginClipping();
    void endClipping();
    float pointsToInches(float distance);
    KTPoint touchInLayer(KTTouch* touch);
    KTPoint touchInContainer(KTTouch* touch);

    KTScrollViewDelegate* m_delegate = nullptr;
    int m_direction = kKTScrollViewDirectionBoth;
    bool m_dragging = false;
    KTNode* m_container = nullptr;
    bool m_touchMoved = false;
    KTPoint m_maxInset;
    KTPoint m_minInset;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    // Distance moved per glide frame, readable through getScrollDistance.
    KTPoint m_scrollDistance;
    KTPoint m_touchPoint;
    float m_touchLength = 0;
    KTArray* m_touches = nullptr;
    KTSize m_viewSize;
    float m_minScale = 1;
    float m_maxScale = 1;
    // Scissor state kept between beginClipping and endClipping while visit draws the clipped
    // children.
    KTRect m_parentScissorRect;
    bool m_scissorRestored = false;
};

} // namespace kite::extension
