#pragma once

#include <cstdarg>

#include "kite/actions/KTActionInterval.h"

namespace kite {

class KTArray;

// Runs two actions one after the other; longer sequences are left-nested chains of pairs.
class KTSequence : public KTActionInterval {
public:
    KTSequence();
    ~KTSequence() override;

    // A null-terminated list; null when the first action is null.
    static KTSequence* create(KTFiniteTimeAction* action1, ...) __attribute__((sentinel));
    static KTSequence* createWithVariableList(KTFiniteTimeAction* action1, va_list args);
    // Null for a null or empty array.
    static KTSequence* create(KTArray* actions);
    // Null when either action is null.
    static KTSequence* createWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two);

    bool initWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    // Null when either inner action has no reverse.
    KTActionInterval* reverse() override;

    KTFiniteTimeAction* getAction(int index) const { return m_actions[index]; }

protected:
    KTFiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    float m_split = 0.0f;
    int m_last = -1;
};

} // namespace kite
