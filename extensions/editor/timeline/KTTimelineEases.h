#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite::extension {

// The eases the timeline's tween types add to the engine's. Each hands its inner action
// ease(t) in place of t; the curve is the subclass's static ease().
template <class Self>
class KTTimelineEase : public KTActionEase {
public:
    static Self* create(KTActionInterval* action) { return ktCreateEase<Self>(action); }

    KTObject* copyWithZone(KTZone* zone) override { return ktCopyEase<Self>(zone, m_inner); }
    void update(float t) override { m_inner->update(Self::ease(t)); }
    // The same curve around the reversed inner action: an in ease stays an in ease.
    KTActionInterval* reverse() override { return Self::create(m_inner->reverse()); }
};

#define KT_TIMELINE_EASE(Name)                                                                     \
    class Name : public KTTimelineEase<Name> {                                                     \
    public:                                                                                        \
        static float ease(float t);                                                                \
    }

KT_TIMELINE_EASE(KTEaseQuadraticActionIn);
KT_TIMELINE_EASE(KTEaseQuadraticActionOut);
KT_TIMELINE_EASE(KTEaseQuadraticActionInOut);
KT_TIMELINE_EASE(KTEaseQuarticActionIn);
KT_TIMELINE_EASE(KTEaseQuarticActionInOut);
KT_TIMELINE_EASE(KTEaseQuinticActionIn);
KT_TIMELINE_EASE(KTEaseQuinticActionOut);
KT_TIMELINE_EASE(KTEaseQuinticActionInOut);
KT_TIMELINE_EASE(KTEaseCircleActionIn);
KT_TIMELINE_EASE(KTEaseCircleActionOut);
KT_TIMELINE_EASE(KTEaseCircleActionInOut);
KT_TIMELINE_EASE(KTEaseCubicActionIn);
KT_TIMELINE_EASE(KTEaseCubicActionOut);
KT_TIMELINE_EASE(KTEaseCubicActionInOut);

#undef KT_TIMELINE_EASE

// A cubic Bezier over time with four control values: 0 maps to p0 and 1 to p3.
class KTEaseBezierAction : public KTActionEase {
public:
    static KTEaseBezierAction* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float t) override;
    // Control values in reverse order around the reversed inner action.
    KTActionInterval* reverse() override;

    virtual void setBezierParamer(float p0, float p1, float p2, float p3);

    float getP0() const { return m_p0; }
    float getP1() const { return m_p1; }
    float getP2() const { return m_p2; }
    float getP3() const { return m_p3; }

private:
    float m_p0 = 0;
    float m_p1 = 0;
    float m_p2 = 0;
    float m_p3 = 0;
};

} // namespace kite::extension
