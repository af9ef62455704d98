#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Base of the actions that move a node's camera: its centre, eye and up at start.
class KTActionCamera : public KTActionInterval {
public:
    void startWithTarget(KTNode* target) override;
    KTActionInterval* reverse() override;

protected:
    float m_centerXOrig = 0.0f;
    float m_centerYOrig = 0.0f;
    float m_centerZOrig = 0.0f;
    float m_eyeXOrig = 0.0f;
    float m_eyeYOrig = 0.0f;
    float m_eyeZOrig = 0.0f;
    float m_upXOrig = 0.0f;
    float m_upYOrig = 0.0f;
    float m_upZOrig = 0.0f;
};

} // namespace kite
