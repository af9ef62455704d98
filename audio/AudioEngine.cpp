/*
 * Front door for game sound: each call turns a file name into a full path, caching the result,
 * then forwards to the back-end engine singleton. The front object is created on first use and
 * carries no state of its own. end() deletes it, empties the path cache and ends the back end, so
 * the next sharedEngine() call starts afresh.
 */
#include "audio/AudioEngine.h"

#include "audio/backend/AudioEngine.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/support/TypeInfo.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace KiteAudio {

namespace {

AudioEngine* s_sharedEngine = nullptr;

// This transparent hash, together with std::equal_to<>, lets find() take a string_view, so looking
// up a known name builds no std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

using PathMap = std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>;

// Names resolved once each, so that playing an effect again allocates nothing. Emptied by end();
// never destroyed, as end() may run from another static's destructor at exit.
PathMap& s_fullPaths = *new PathMap();

// Returns a reference into the cache. unordered_map keeps element references valid across later
// insertions, so the reference stays good until end() clears the map. A null name is looked up as
// the empty name.
const std::string& fullPath(const char* name) {
    std::string_view key(name ? name : "");
    auto found = s_fullPaths.find(key);
    if (found != s_fullPaths.end())
        return found->second;
    std::string path = kite::KTFileUtils::sharedFileUtils()->fullPathForFilename(key.data());
    return s_fullPaths.emplace(std::string(key), std::move(path)).first->second;
}

backend::AudioEngine* backEnd() {
    return backend::AudioEngine::sharedEngine();
}

} // namespace

AudioEngine* AudioEngine::sharedEngine() {
    if (!s_sharedEngine)
        s_sharedEngine = new AudioEngine();
    return s_sharedEngine;
}

void AudioEngine::end() {
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
    s_fullPaths.clear();
    backend::AudioEngine::end();
}

uint32_t AudioEngine::getClassTypeInfo() {
    return kite::ktTypeIdOf("N9KiteAudio11AudioEngineE");
}

void AudioEngine::preloadBackgroundMusic(const char* path) {
    backEnd()->preloadBackgroundMusic(fullPath(path));
}

void AudioEngine::playBackgroundMusic(const char* path, bool loop) {
    backEnd()->playBackgroundMusic(fullPath(path), loop);
}

void AudioEngine::stopBackgroundMusic(bool) {
    backEnd()->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    backEnd()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backEnd()->resumeBackgroundMusic();
}

uint32_t AudioEngine::playEffect(const char* path, bool loop) {
    return backEnd()->playEffect(fullPath(path), loop);
}

void AudioEngine::preloadEffect(const char* path) {
    backEnd()->preloadEffect(fullPath(path));
}

void AudioEngine::pauseAllEffects() {
    backEnd()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backEnd()->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    backEnd()->stopAllEffects();
}

} // namespace KiteAudio
