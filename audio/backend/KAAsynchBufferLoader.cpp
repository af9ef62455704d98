/*
 * Runs a batch of buffer loads for the sound engine. The constructor retains each request and the
 * destructor releases it. File paths are resolved at construction, so main() only loads and
 * reports progress.
 */
#include "audio/backend/KAAsynchBufferLoader.h"

#include "audio/backend/KABufferLoadRequest.h"
#include "audio/backend/KANotificationCenter.h"
#include "audio/backend/KASoundEngine.h"
#include "audio/backend/KAUtilities.h"

namespace KiteAudio {

KAAsynchBufferLoader::KAAsynchBufferLoader(const std::vector<KABufferLoadRequest*>& requests,
                                           KASoundEngine* engine)
    : m_loadRequests(requests), m_soundEngine(engine) {
    for (KABufferLoadRequest* r : m_loadRequests) {
        r->retain();
        m_resolved.emplace_back(r->soundId(), KAUtilities::fullPathFromRelativePath(r->filePath()));
    }
    // The engine outlives its loader: it joins the thread before it goes.
}

KAAsynchBufferLoader::~KAAsynchBufferLoader() {
    for (KABufferLoadRequest* r : m_loadRequests)
        r->release();
}

void KAAsynchBufferLoader::main() {
    float progress = 0.0f;
    m_soundEngine->setAsynchLoadProgress(progress);
    if (!m_loadRequests.empty()) {
        // Each file adds an equal share: with 4 requests, progress goes 0.25, 0.5, 0.75, 1.0.
        const float step = 1.0f / static_cast<float>(m_loadRequests.size());
        for (const auto& [soundId, path] : m_resolved) {
            m_soundEngine->loadBuffer(soundId, path);
            progress += step;
            m_soundEngine->setAsynchLoadProgress(progress);
        }
    }
    // Set to exactly 1 afterwards, which covers an empty list and any float rounding in the summed
    // steps.
    m_soundEngine->setAsynchLoadProgress(1.0f);
    KANotificationCenter::defaultCenter()->post(kKAN_AsynchLoadComplete);
}

} // namespace KiteAudio
