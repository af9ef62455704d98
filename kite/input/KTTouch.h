#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

// One finger on the screen. Positions are in design points with the origin at the top left;
// getLocation gives GL coordinates (origin at the bottom left) as the scene graph uses them.
class KTTouch : public KTObject {
public:
    KTTouch();
    ~KTTouch() override;

    // id is the slot index of the touch while it lives, not the platform identity.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_id; }

    KTPoint getLocationInView() const;
    KTPoint getPreviousLocationInView() const;
    KTPoint getStartLocationInView() const;
    KTPoint getLocation() const;
    KTPoint getPreviousLocation() const;
    KTPoint getStartLocation() const;
    KTPoint getDelta() const;

private:
    int m_id = 0;
    bool m_startPointCaptured = false;
    KTPoint m_startPoint;
    KTPoint m_point;
    KTPoint m_prevPoint;
};

} // namespace kite
