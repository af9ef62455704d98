/*
 * Reads the wall clock in seconds and maps a moment to a local day number, giving 0 when
 * localtime_r fails.
 */
#include "Classes/data/GameClock.h"

#include <ctime>

int64_t GameClock::now() {
    return static_cast<int64_t>(std::time(nullptr));
}

int GameClock::dayNumber(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        return 0;
    }
    return local.tm_year * 365 + local.tm_yday;
}
