#pragma once

#include <random>
#include <string>
#include <vector>

// The game's helper singleton: number and string helpers.
class GameTools {
public:
    static GameTools* getInstance();

    // A random integer between a and b, both included; (b, a) when b < a.
    int randomInt(int a, int b);
    // From now on draws come from a generator started at seed, so a run of draws repeats
    // (tests pick a seed); until then they come from the C library's generator.
    void seedRandom(unsigned seed);
    // The text with every space, newline, carriage return and tab at or after start removed.
    std::string stripWhitespace(std::string text, int start);
    // Splits text at every separator into out (cleared first). Empty pieces between adjacent
    // separators are kept; a trailing separator adds none; an empty text gives no piece.
    void splitString(const std::string& text, const std::string& separator,
                     std::vector<std::string>& out);

private:
    GameTools() = default;

    std::mt19937 m_random;
    bool m_seeded = false;
};
