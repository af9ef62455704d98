#pragma once

namespace KiteAudio {

enum { kKAInterpolationLinear = 0, kKAInterpolationSCurve = 1, kKAInterpolationExponential = 2 };

// A value between start and end for a fraction of time, along a linear, S-shaped or exponential
// curve.
class KAFloatInterpolator {
public:
    KAFloatInterpolator(int type, float startVal, float endVal)
        : m_start(startVal), m_end(endVal), m_interpolationType(type) {}

    float start() const { return m_start; }
    void setStart(float v) { m_start = v; }
    float end() const { return m_end; }
    void setEnd(float v) { m_end = v; }
    int interpolationType() const { return m_interpolationType; }
    void setInterpolationType(int type) { m_interpolationType = type; }

    float interpolate(float t) const;

private:
    float m_start;
    float m_end;
    int m_interpolationType;
};

} // namespace KiteAudio
