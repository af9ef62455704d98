#pragma once

#include <string>
#include <vector>

// The game's helper singleton: number and string helpers.
class GameTools {
public:
    static GameTools* getInstance();

    // A random integer between a and b, both included; (b, a) when b < a.
    int randomInt(int a, int b);
    // The text with every space, newline, carriage return and tab at or after start removed.
    std::string stripWhitespace(std::string text, int start);
    // Splits text at every separator into out (cleared first). Empty pieces between adjacent
    // separators are kept; a trailing separator adds none; an empty text gives no piece.
    void splitString(const std::string& text, const std::string& separator,
                     std::vector<std::string>& out);

private:
    GameTools() = default;
};
