#include "audio/backend/KABufferManager.h"

#include "audio/backend/KASoundEngine.h"

namespace KiteAudio {

KABufferManager::KABufferManager(KASoundEngine* engine) : m_soundEngine(engine) {
    m_loadedBuffers.reserve(64);
}

int KABufferManager::bufferForFile(std::string_view file, bool create) {
    auto found = m_loadedBuffers.find(file);
    if (found != m_loadedBuffers.end())
        return found->second;
    if (!create)
        return kKABufferNone;
    // Without a device nothing loads; without this check every play would decode again.
    if (!m_soundEngine || !m_soundEngine->functioning())
        return kKABufferNone;
    int id;
    if (!m_freedBuffers.empty()) {
        id = m_freedBuffers.back();
        m_freedBuffers.pop_back();
    } else {
        id = m_nextBufferId++;
    }
    std::string name(file);
    if (!m_soundEngine->loadBuffer(id, name)) {
        // The id goes back on top, so the next try takes it again.
        m_freedBuffers.push_back(id);
        return kKABufferNone;
    }
    m_loadedBuffers.emplace(std::move(name), id);
    return id;
}

void KABufferManager::releaseBufferForFile(std::string_view file) {
    auto found = m_loadedBuffers.find(file);
    if (found == m_loadedBuffers.end())
        return;
    const int id = found->second;
    m_soundEngine->unloadBuffer(id);
    m_loadedBuffers.erase(found);
    m_freedBuffers.push_back(id);
}

} // namespace KiteAudio
