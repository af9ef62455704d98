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

    const KTSize& getViewSize() const { return m_tViewSize; }
    void setViewSize(const KTSize& size);
    KTNode* getContainer() { return m_pContainer; }
    void setContainer(KTNode* container);
    virtual void setDirection(int direction) { m_eDirection = direction; }
    int getDirection() const { return m_eDirection; }
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    float getMinScale() const { return m_fMinScale; }
    void setMinScale(float scale) { m_fMinScale = scale; }
    float getMaxScale() const { return m_fMaxScale; }
    void setMaxScale(float scale) { m_fMaxScale = scale; }
    KTScrollViewDelegate* getDelegate() { return m_delegate; }
    void setDelegate(KTScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    const KTPoint& getScrollDistance() const { return m_tScrollDistance; }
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
    int m_eDirection = kKTScrollViewDirectionBoth;
    bool m_bDragging = false;
    KTNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    KTPoint m_fMaxInset;
    KTPoint m_fMinInset;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    KTPoint m_tScrollDistance;
    KTPoint m_tTouchPoint;
    float m_fTouchLength = 0;
    KTArray* m_pTouches = nullptr;
    KTSize m_tViewSize;
    float m_fMinScale = 1;
    float m_fMaxScale = 1;
    KTRect m_tParentScissorRect;
    bool m_bScissorRestored = false;
};

} // namespace kite::extension
