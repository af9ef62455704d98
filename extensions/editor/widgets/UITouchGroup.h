#pragma once

#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
} // namespace kite

namespace kite::ui {

class Widget;

// A layer that hosts a widget tree and hands each new touch to the deepest, topmost widget
// under the finger; that widget then receives the rest of the touch.
class TouchGroup : public kite::KTLayer {
public:
    TouchGroup() = default;
    ~TouchGroup() override;

    static TouchGroup* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    bool ktTouchBegan(KTTouch* touch, KTEvent* event) override;
    void ktTouchMoved(KTTouch* touch, KTEvent* event) override;
    void ktTouchEnded(KTTouch* touch, KTEvent* event) override;
    void ktTouchCancelled(KTTouch* touch, KTEvent* event) override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    virtual void clear();

    Widget* getRootWidget() const { return m_rootWidget; }

protected:
    bool checkTouchEvent(Widget* root, KTTouch* touch, KTEvent* event);

    Widget* m_rootWidget = nullptr;
    KTArray* m_selectedWidgets = nullptr;
};

} // namespace kite::ui
