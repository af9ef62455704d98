#pragma once

#include "kite/actions/KTActionInstant.h"

namespace kite {

// Takes the target out of its parent, optionally cleaning up its actions and schedules.
class KTRemoveSelf : public KTActionInstant {
public:
    KTRemoveSelf();
    ~KTRemoveSelf() override;

    static KTRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTFiniteTimeAction* reverse() override;

    bool isNeedCleanUp() const { return m_isNeedCleanUp; }

protected:
    bool m_isNeedCleanUp = true;
};

} // namespace kite
