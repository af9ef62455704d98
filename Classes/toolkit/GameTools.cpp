#include "Classes/toolkit/GameTools.h"

#include <cstdlib>

GameTools* GameTools::getInstance() {
    static GameTools* instance = new GameTools();
    return instance;
}

int GameTools::randomInt(int a, int b) {
    if (b < a) {
        return randomInt(b, a);
    }
    if (a == b) {
        return a;
    }
    long long span = static_cast<long long>(b) - a + 1;
    if (m_seeded) {
        return static_cast<int>(
            a + static_cast<long long>(m_random() % static_cast<unsigned long long>(span)));
    }
    return static_cast<int>(a + std::rand() % span);
}

void GameTools::seedRandom(unsigned seed) {
    m_random.seed(seed);
    m_seeded = true;
}

std::string GameTools::stripWhitespace(std::string text, int start) {
    // Once one white-space character at or after start is removed, the search starts over at
    // the beginning, so every white space of the text goes.
    const char* blanks = " \n\r\t";
    size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from >= text.size() || text.find_first_of(blanks, from) == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

void GameTools::splitString(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out) {
    out.clear();
    if (separator.empty()) {
        if (!text.empty()) {
            out.push_back(text);
        }
        return;
    }
    size_t start = 0;
    size_t match = text.find(separator, 0);
    while (match != std::string::npos) {
        out.push_back(text.substr(start, match - start));
        start = match + 1;
        match = text.find(separator, start);
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
}
