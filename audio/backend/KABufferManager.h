#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace KiteAudio {

class KASoundEngine;

inline constexpr int kKABufferNone = -1;

// Turns effect file names into sound ids of the sound engine, decoding each file once.
class KABufferManager {
public:
    explicit KABufferManager(KASoundEngine* engine);

    // The sound id of the file, loading it when create is set; kKABufferNone when it cannot be
    // loaded. A failure is not remembered: the next request tries the file again, so a sound
    // that appears later plays.
    int bufferForFile(std::string_view file, bool create);
    void releaseBufferForFile(std::string_view file);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    NameMap m_loadedBuffers;
    std::vector<int> m_freedBuffers;
    KASoundEngine* m_soundEngine;
    int m_nextBufferId = 0;
};

} // namespace KiteAudio
