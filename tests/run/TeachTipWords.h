#pragma once

// The words the tutorial's tip pictures show, as the resource manifests draw them into the
// pictures (images/Scene/TeachFlow/): picture name -> words.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace teachtips {

inline const char* const kTipFolder = "images/Scene/TeachFlow/";

// Empty when SKYRUN_RESGEN_MANIFESTS names no folder.
inline std::map<std::string, std::string> tipWords() {
    std::map<std::string, std::string> texts;
    const char* folder = std::getenv("SKYRUN_RESGEN_MANIFESTS");
    if (!folder)
        return texts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        bool inFolder = false;
        while (std::getline(in, line)) {
            if (line.rfind("folder ", 0) == 0) {
                inFolder = line.find(kTipFolder) != std::string::npos;
                continue;
            }
            const size_t quote = line.find('"');
            if (!inFolder || quote == std::string::npos)
                continue;
            std::istringstream words(line);
            std::string name;
            words >> name;
            texts[name] = line.substr(quote + 1, line.rfind('"') - quote - 1);
        }
    }
    return texts;
}

} // namespace teachtips
