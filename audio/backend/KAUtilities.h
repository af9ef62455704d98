#pragma once

#include <string>

namespace KiteAudio {

// Resource names to paths for the parts of the back end that open files.
class KAUtilities {
public:
    // An absolute or empty name unchanged; otherwise the path the engine's resource search finds,
    // or the name itself when it finds none (so the caller's open fails and says so).
    static std::string fullPathFromRelativePath(const std::string& name);
};

} // namespace KiteAudio
