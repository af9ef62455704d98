#pragma once

#include <cstdarg>

#include "kite/actions/KTActionInterval.h"

namespace kite {

class KTArray;

// Runs two actions side by side; the shorter one is padded with a delay to the longer's length.
class KTSpawn : public KTActionInterval {
public:
    KTSpawn();
    ~KTSpawn() override;

    // A null-terminated list; null when the first action is null.
    static KTSpawn* create(KTFiniteTimeAction* action1, ...) __attribute__((sentinel));
    static KTSpawn* createWithVariableList(KTFiniteTimeAction* action1, va_list args);
    // Null for a null or empty array.
    static KTSpawn* create(KTArray* actions);
    // Null when either action is null.
    static KTSpawn* createWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two);

    bool initWithTwoActions(KTFiniteTimeAction* one, KTFiniteTimeAction* two);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    // Null when either inner action has no reverse.
    KTActionInterval* reverse() override;

    KTFiniteTimeAction* getAction(int index) const { return index == 0 ? m_one : m_two; }

protected:
    KTFiniteTimeAction* m_one = nullptr;
    KTFiniteTimeAction* m_two = nullptr;
};

} // namespace kite
