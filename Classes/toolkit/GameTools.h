#pragma once

#include <string>

// The game's helper singleton: number and string helpers.
class GameTools {
public:
    static GameTools* getInstance();

    // A random integer between a and b, both included; (b, a) when b < a.
    int randomInt(int a, int b);
    // The text with every space, newline, carriage return and tab at or after start removed.
    std::string stripWhitespace(std::string text, int start);

private:
    GameTools() = default;
};
