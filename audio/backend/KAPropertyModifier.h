#pragma once

#include "audio/backend/KAFloatInterpolator.h"

namespace kite {
class KTObject;
} // namespace kite

namespace KiteAudio {

// A fade of one property of one audio object, driven by a caller that feeds in the elapsed
// fraction. Subclasses say which property and how the target stops.
class KAPropertyModifier {
public:
    KAPropertyModifier(kite::KTObject* target, int interpolationType, float startVal, float endVal);
    virtual ~KAPropertyModifier();
    KAPropertyModifier(const KAPropertyModifier&) = delete;
    KAPropertyModifier& operator=(const KAPropertyModifier&) = delete;

    void modify(float t);

    float startValue() const { return m_startValue; }
    void setStartValue(float v);
    float endValue() const { return m_endValue; }
    void setEndValue(float v);
    int interpolationType() const { return m_interpolator.interpolationType(); }
    void setInterpolationType(int type) { m_interpolator.setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return m_stopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool stop) { m_stopTargetWhenComplete = stop; }

protected:
    virtual void setTargetProperty(float value) {}
    virtual float getTargetProperty() { return 0.0f; }
    virtual void stopTarget() {}

    kite::KTObject* target() const { return m_target; }

private:
    KAFloatInterpolator m_interpolator;
    float m_startValue;
    float m_endValue;
    kite::KTObject* m_target;
    bool m_stopTargetWhenComplete = false;
};

} // namespace KiteAudio
