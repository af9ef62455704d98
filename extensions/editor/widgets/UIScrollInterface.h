#pragma once

#include "kite/base/KTGeometry.h"

namespace kite::ui {

class Widget;

// Drags a container from touches on itself and on its children (world points).
class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;

protected:
    virtual void handlePress(const KTPoint& touchPoint) = 0;
    virtual void handleMove(const KTPoint& touchPoint) = 0;
    virtual void handleRelease(const KTPoint& touchPoint) = 0;
    virtual void interceptTouchEvent(int handleState, Widget* sender,
                                     const KTPoint& touchPoint) = 0;
};

} // namespace kite::ui
