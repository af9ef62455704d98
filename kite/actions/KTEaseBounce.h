#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// An ease that bounces to rest like a dropped ball.
class KTEaseBounce : public KTActionEase {
public:
    float bounceTime(float time);
};

} // namespace kite
