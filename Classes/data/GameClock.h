#pragma once

#include <cstdint>

#include "Classes/toolkit/Installable.h"

// The platform clock as the data layer reads it: tests install one set to a chosen moment.
class GameClock : public Installable<GameClock> {
public:
    virtual ~GameClock() = default;

    // Seconds since 1970.
    virtual int64_t now();
    // The local calendar day of a moment as the daily log counts days: (years since 1900) x 365 +
    // day of the year. Leap days are not counted apart, so the 31st of December of a leap year
    // and the next 1st of January share a number.
    static int dayNumber(int64_t seconds);
};
