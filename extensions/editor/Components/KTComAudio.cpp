/*
 * A component that loads and plays sounds through the shared audio engine. serialize reads the
 * record head and the own-file path, then chooses by class name: background music is preloaded and
 * started with the record's loop flag, and an effect is only preloaded. Any other class name is
 * refused. The preload methods record the file and reset the loop flag to false, so a loop flag
 * must be set after them. onExit acts on the engine as a whole, so it stops music and effects
 * started by anything, not only by this component.
 */
#include "extensions/editor/Components/KTComAudio.h"

#include "audio/AudioEngine.h"
#include "extensions/editor/Components/KTComRecord.h"
#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/JsonDictHelper.h"

namespace kite::extension {

static ObjectFactory::TInfo s_comAudioType("KTComAudio", &KTComAudio::createInstance);

KTComAudio::KTComAudio() {
    m_name = "KTComAudio";
}

KTComAudio::~KTComAudio() = default;

KTComAudio* KTComAudio::create() {
    return ktCreateComponent<KTComAudio>();
}

KTObject* KTComAudio::createInstance() {
    return create();
}

void KTComAudio::onExit() {
    // true asks the engine to release the music as well as stop it.
    stopBackgroundMusic(true);
    stopAllEffects();
}

void KTComAudio::stopBackgroundMusic(bool release) {
    KiteAudio::AudioEngine::sharedEngine()->stopBackgroundMusic(release);
}

void KTComAudio::stopAllEffects() {
    KiteAudio::AudioEngine::sharedEngine()->stopAllEffects();
}

void KTComAudio::preloadBackgroundMusic(const char* file) {
    KiteAudio::AudioEngine::sharedEngine()->preloadBackgroundMusic(file);
    setFile(file);
    setLoop(false);
}

void KTComAudio::playBackgroundMusic(const char* file, bool loop) {
    // This does not update the recorded file or loop flag; only the preload methods and setLoop
    // do.
    KiteAudio::AudioEngine::sharedEngine()->playBackgroundMusic(file, loop);
}

void KTComAudio::preloadEffect(const char* file) {
    KiteAudio::AudioEngine::sharedEngine()->preloadEffect(file);
    setFile(file);
    setLoop(false);
}

bool KTComAudio::serialize(void* record) {
    KTComRecordHead head;
    if (!readComRecordHead(this, record, head))
        return false;
    std::string fullPath;
    if (!readComOwnFile(head, fullPath))
        return false;
    if (head.className == "KTBackgroundAudio") {
        preloadBackgroundMusic(fullPath.c_str());
        // The loop flag belongs to the record itself, not to its file data.
        JsonDictHelper* json = JsonDictHelper::getInstance();
        // Any non-zero number means loop, including a fraction such as 3.0, since getIntValue
        // accepts whole numbers stored as doubles.
        bool loop = json->getIntValue(*static_cast<const rapidjson::Value*>(record), "loop") != 0;
        setLoop(loop);
        playBackgroundMusic(fullPath.c_str(), loop);
    } else if (head.className == "KTComAudio") {
        preloadEffect(fullPath.c_str());
    } else {
        // Refused after the name was already set by readComRecordHead.
        return false;
    }
    return true;
}

} // namespace kite::extension
