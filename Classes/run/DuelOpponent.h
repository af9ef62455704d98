#pragma once

// What the map polls of the sky duel's opponent while the bonus state is 3: the lowest bit of
// the result, when set, means the duel is over for the map.
class DuelOpponent {
public:
    virtual ~DuelOpponent() = default;
    virtual int getDuelResult() = 0;
};
