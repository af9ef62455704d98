#pragma once

#include "kite/base/KTObject.h"

#include <string>
#include <utility>
#include <vector>

namespace KiteAudio {

class KABufferLoadRequest;
class KASoundEngine;

// Loads a list of files into their sound ids off the main thread, raising the engine's load
// progress in equal steps, then posts kKAN_AsynchLoadComplete.
class KAAsynchBufferLoader : public kite::KTObject {
public:
    KAAsynchBufferLoader(const std::vector<KABufferLoadRequest*>& requests, KASoundEngine* engine);
    ~KAAsynchBufferLoader() override;

    void main();

private:
    std::vector<KABufferLoadRequest*> m_loadRequests;
    // Resolved on the main thread: the file utilities are not for other threads.
    std::vector<std::pair<int, std::string>> m_resolved;
    KASoundEngine* m_soundEngine;
};

} // namespace KiteAudio
