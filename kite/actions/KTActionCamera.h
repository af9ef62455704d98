#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Base of the actions that move a node's camera: its centre, eye and up at start.
class KTActionCamera : public KTActionInterval {
public:
    void startWithTarget(KTNode* target) override;
    KTActionInterval* reverse() override;

protected:
    float m_fCenterXOrig = 0.0f;
    float m_fCenterYOrig = 0.0f;
    float m_fCenterZOrig = 0.0f;
    float m_fEyeXOrig = 0.0f;
    float m_fEyeYOrig = 0.0f;
    float m_fEyeZOrig = 0.0f;
    float m_fUpXOrig = 0.0f;
    float m_fUpYOrig = 0.0f;
    float m_fUpZOrig = 0.0f;
};

} // namespace kite
