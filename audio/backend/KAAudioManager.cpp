/*
 * Process-wide audio manager that owns the sound engine and two long-audio channels, with channel
 * 0 as background music. It is created by the first sharedManager() call, or on a thread started
 * by initAsynchronously(), and hooks into the director so that each frame feeds the channels'
 * streams. Mute, enable, app activity and interruption changes pass from here to the engine and
 * the channels. end() waits for any init thread, then releases the manager.
 */
#include "audio/backend/KAAudioManager.h"

#include "audio/backend/KANotificationCenter.h"
#include "audio/backend/KASoundEngine.h"
#include "kite/director/KTDirector.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace KiteAudio {

namespace {

std::recursive_mutex s_classLock;
KAAudioManager* s_sharedManager = nullptr;
bool s_configured = false;
// The mode used when configure() was never called; 2 falls to the default branch of setMode().
int s_configuredMode = 2;
int s_state = kKAManagerNotInitialised;
std::thread s_initThread;

} // namespace

KAAudioManager* KAAudioManager::sharedManager() {
    std::lock_guard<std::recursive_mutex> lock(s_classLock);
    if (!s_sharedManager) {
        // The state becomes initialised and the notification is posted while the lock is held,
        // whether this runs directly or on the init thread.
        s_sharedManager = new KAAudioManager(s_configured ? s_configuredMode : 2);
        s_state = kKAManagerInitialised;
        KANotificationCenter::defaultCenter()->post(kKAN_AudioManagerInitialised);
    }
    return s_sharedManager;
}

KAAudioManager* KAAudioManager::existingManager() {
    return s_sharedManager;
}

void KAAudioManager::configure(int mode) {
    s_configuredMode = mode;
    s_configured = true;
}

void KAAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::recursive_mutex> lock(s_classLock);
    // Runs only from the not-initialised state, so a second call, or one made after
    // sharedManager() has already built the manager, does nothing. The new thread waits on the
    // lock until this call returns.
    if (s_state != kKAManagerNotInitialised)
        return;
    s_state = kKAManagerInitialising;
    configure(mode);
    if (s_initThread.joinable())
        s_initThread.join();
    s_initThread = std::thread([] { sharedManager(); });
}

int KAAudioManager::sharedManagerState() {
    return s_state;
}

// Joins the init thread before taking the lock: that thread takes the same lock in
// sharedManager(), so joining while holding it could wait forever.
void KAAudioManager::end() {
    if (s_initThread.joinable())
        s_initThread.join();
    std::lock_guard<std::recursive_mutex> lock(s_classLock);
    if (s_sharedManager) {
        // The pointer is cleared before release, so a later sharedManager() call builds a new
        // manager.
        KAAudioManager* m = s_sharedManager;
        s_sharedManager = nullptr;
        m->release();
    }
}

// The director calls this each frame once a manager exists; it refills each channel's stream.
void KAAudioManager::frame() {
    KAAudioManager* m = s_sharedManager;
    if (!m)
        return;
    for (KALongAudioSource* s : m->m_audioSourceChannels)
        s->feedStream();
}

KAAudioManager::KAAudioManager(int mode) {
    setMode(mode);
    m_soundEngine = new KASoundEngine();
    m_soundEngine->init();
    for (int i = 0; i < 2; ++i) {
        m_audioSourceChannels[i] = new KALongAudioSource();
        m_audioSourceChannels[i]->setBackgroundMusic(i == 0);
    }
    m_backgroundMusic = m_audioSourceChannels[0];
    m_backgroundMusic->setDelegate(this);
    m_badContextToken = KANotificationCenter::defaultCenter()->addObserver(
        kKAN_BadAlContext, [this] { badAlContextHandler(); });
    kite::KTDirector::setFrameHook(&KAAudioManager::frame);
}

KAAudioManager::~KAAudioManager() {
    // Unhooks the frame callback first, so the director stops feeding channels that are about to
    // be released.
    kite::KTDirector::setFrameHook(nullptr);
    stopBackgroundMusic();
    KANotificationCenter* center = KANotificationCenter::defaultCenter();
    center->removeObserver(m_badContextToken);
    for (int token : m_appTokens)
        if (token)
            center->removeObserver(token);
    audioSessionSetActive(false);
    // The channels' players hold OpenAL objects: they go before the engine's context does.
    for (KALongAudioSource*& s : m_audioSourceChannels) {
        s->release();
        s = nullptr;
    }
    m_backgroundMusic = nullptr;
    m_soundEngine->release();
}

// Maps the mode to a session category and whether background music may play: 0 is ambient without
// music; 1 is solo ambient, 3 playback and 4 play and record, all with music. Any other value,
// including the default 2, checks other audio: if some is playing it acts like 0, otherwise like
// 1.
void KAAudioManager::setMode(int mode) {
    m_mode = mode;
    switch (mode) {
        case 0:
            m_audioSessionCategory = kKACategoryAmbient;
            m_willPlayBackgroundMusic = false;
            break;
        case 1:
            m_audioSessionCategory = kKACategorySoloAmbient;
            m_willPlayBackgroundMusic = true;
            break;
        case 3:
            m_audioSessionCategory = kKACategoryPlayback;
            m_willPlayBackgroundMusic = true;
            break;
        case 4:
            m_audioSessionCategory = kKACategoryPlayAndRecord;
            m_willPlayBackgroundMusic = true;
            break;
        default:
            if (isOtherAudioPlaying()) {
                m_audioSessionCategory = kKACategoryAmbient;
                m_willPlayBackgroundMusic = false;
            } else {
                m_audioSessionCategory = kKACategorySoloAmbient;
                m_willPlayBackgroundMusic = true;
            }
            break;
    }
    audioSessionSetCategory(m_audioSessionCategory);
}

bool KAAudioManager::audioSessionSetActive(bool active) {
    m_audioSessionActive = active;
    return true;
}

bool KAAudioManager::audioSessionSetCategory(const std::string&) {
    return true;
}

KALongAudioSource* KAAudioManager::audioSourceForChannel(int channel) const {
    return channel >= 0 && channel < 2 ? m_audioSourceChannels[channel] : nullptr;
}

KALongAudioSource* KAAudioManager::audioSourceLoad(const std::string& file, int channel) {
    KALongAudioSource* s = audioSourceForChannel(channel);
    if (s)
        s->load(file);
    return s;
}

void KAAudioManager::preloadBackgroundMusic(const std::string& file) {
    m_backgroundMusic->load(file);
}

// The file is always loaded and its loop count set (-1 when looping, otherwise 0). It starts only
// when the mode allows music and the manager is not muted.
void KAAudioManager::playBackgroundMusic(const std::string& file, bool loop) {
    m_backgroundMusic->load(file);
    m_backgroundMusic->setNumberOfLoops(loop ? -1 : 0);
    if (m_willPlayBackgroundMusic && !m_mute)
        m_backgroundMusic->play();
}

void KAAudioManager::stopBackgroundMusic() {
    m_backgroundMusic->stop();
}

void KAAudioManager::pauseBackgroundMusic() {
    m_backgroundMusic->pause();
}

void KAAudioManager::resumeBackgroundMusic() {
    if (m_willPlayBackgroundMusic && !m_mute && m_backgroundMusic->paused())
        m_backgroundMusic->resume();
}

void KAAudioManager::rewindBackgroundMusic() {
    m_backgroundMusic->rewind();
}

bool KAAudioManager::isBackgroundMusicPlaying() const {
    return m_backgroundMusic->isPlaying();
}

void KAAudioManager::setBackgroundMusicCompletionListener(kite::KTObject* listener,
                                                          kite::SEL_CallFunc selector) {
    m_completionListener = listener;
    m_completionSelector = selector;
}

// The music channel, whose delegate is this manager, calls this when it finishes. It calls the
// listener's member function only when both the listener and the selector are set.
void KAAudioManager::kaAudioSourceDidFinishPlaying(KALongAudioSource*) {
    if (m_completionListener && m_completionSelector)
        (m_completionListener->*m_completionSelector)();
}

// A repeated value returns early; a change goes to the sound engine and to both channels.
void KAAudioManager::setMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    m_soundEngine->setMute(mute);
    for (KALongAudioSource* s : m_audioSourceChannels)
        s->setMute(mute);
}

void KAAudioManager::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_soundEngine->setEnabled(enabled);
    for (KALongAudioSource* s : m_audioSourceChannels)
        s->setEnabled(enabled);
}

// The resign, become-active and terminate observers are added once, on the first call that asks
// for automatic handling. The behaviour itself is replaced on every call.
void KAAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    if (!m_isObservingAppEvents && autoHandle) {
        KANotificationCenter* c = KANotificationCenter::defaultCenter();
        m_appTokens[0] = c->addObserver("UIApplicationWillResignActiveNotification",
                                        [this] { applicationWillResignActive(); });
        m_appTokens[1] = c->addObserver("UIApplicationDidBecomeActiveNotification",
                                        [this] { applicationDidBecomeActive(); });
        m_appTokens[2] = c->addObserver("UIApplicationWillTerminateNotification",
                                        [this] { applicationWillTerminate(); });
        m_isObservingAppEvents = true;
    }
    m_resignBehavior = behavior;
}

void KAAudioManager::applicationWillResignActive() {
    m_resigned = true;
    audioSessionSetCategory(kKACategoryAmbient);
    // Stop halts both channels. Pause records whether each channel was playing, then stops it, so
    // that applicationDidBecomeActive() can resume it. Any other behaviour leaves the channels
    // running.
    if (m_resignBehavior == kKAResignBehaviorStop) {
        for (KALongAudioSource* s : m_audioSourceChannels)
            s->stop();
    } else if (m_resignBehavior == kKAResignBehaviorPause) {
        for (KALongAudioSource* s : m_audioSourceChannels) {
            s->setSystemPaused(s->isPlaying());
            s->stop();
        }
    }
}

void KAAudioManager::applicationDidBecomeActive() {
    if (!m_resigned)
        return;
    m_resigned = false;
    // Reapplying the mode restores the category that was switched to ambient on resign. It also
    // re-checks whether music may play, which gates the resume below.
    setMode(m_mode);
    if (m_resignBehavior == kKAResignBehaviorPause && m_willPlayBackgroundMusic)
        for (KALongAudioSource* s : m_audioSourceChannels)
            if (s->systemPaused()) {
                s->resume();
                s->setSystemPaused(false);
            }
}

void KAAudioManager::applicationWillTerminate() {
    stopBackgroundMusic();
}

void KAAudioManager::beginInterruption() {
    audioSessionInterrupted();
}

void KAAudioManager::endInterruption() {
    audioSessionResumed();
    for (KALongAudioSource* s : m_audioSourceChannels)
        s->audioPlayerEndInterruption();
}

void KAAudioManager::badAlContextHandler() {
    if (m_interrupted && !alcGetCurrentContext())
        audioSessionResumed();
}

void KAAudioManager::audioSessionInterrupted() {
    if (m_interrupted)
        return;
    m_interrupted = true;
    audioSessionSetActive(false);
    // Drops the current OpenAL context while the session is interrupted; alGetError() then clears
    // any error left by the switch.
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void KAAudioManager::audioSessionResumed() {
    if (!m_interrupted)
        return;
    m_interrupted = false;
    // The desktop session always activates; the retries stand for a platform that may refuse.
    for (int retries = 0; !audioSessionSetActive(true) && retries < 10; ++retries)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Makes the sound engine's context current again only when none is current and the engine has
    // one.
    if (!alcGetCurrentContext() && m_soundEngine->openALContext()) {
        alcMakeContextCurrent(m_soundEngine->openALContext());
        alGetError();
    }
}

} // namespace KiteAudio
