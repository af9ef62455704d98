/*
 * Declares the audio manager, a single object reached through static functions. It holds the sound
 * engine pointer, two long audio source slots and a separate background-music source, along with
 * the session category, mute, enabled, resign and interruption flags. As a private
 * KALongAudioSourceDelegate it receives the end-of-file callback of any long source whose delegate
 * points at it. It also stores a completion listener and selector pair for the background music.
 */
#pragma once

#include "audio/backend/KAAudioInterruptTarget.h"
#include "audio/backend/KALongAudioSource.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/base/KTObject.h"

#include <string>

namespace KiteAudio {

// Held only through a pointer, so the full type is not needed here.
class KASoundEngine;

// Audio session categories. The desktop has no audio session: choosing one changes nothing.
inline constexpr const char* kKACategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* kKACategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* kKACategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* kKACategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

// Resign behaviours, passed to setResignBehavior as a plain int and kept in m_resignBehavior,
// whose default 0 is kKAResignBehaviorCategoryOnly.
enum { kKAResignBehaviorCategoryOnly = 0, kKAResignBehaviorPause = 1, kKAResignBehaviorStop = 2 };
// Lifecycle states of the shared manager as plain ints, the same type sharedManagerState returns.
enum { kKAManagerNotInitialised = 0, kKAManagerInitialising = 1, kKAManagerInitialised = 2 };

// Owner of the audio policy and of everything that plays: the sound engine for effects and two
// long audio sources, channel 0 being the background music. Keeps them working across
// interruptions and, when asked, across resign-active and become-active.
class KAAudioManager : public kite::KTObject,
                       public KAAudioInterruptTarget,
                       private KALongAudioSourceDelegate {
public:
    static KAAudioManager* sharedManager();
    // The manager if one exists; never creates it.
    static KAAudioManager* existingManager();
    static void configure(int mode);
    static void initAsynchronously(int mode);
    static int sharedManagerState();
    static void end();

    void setMode(int mode);
    int mode() const { return m_mode; }
    const std::string& audioSessionCategory() const { return m_audioSessionCategory; }
    // Fixed answers: neither asks the system, so both are always false.
    bool isOtherAudioPlaying() const { return false; }
    bool isDeviceMuted() const { return false; }
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);

    KALongAudioSource* audioSourceForChannel(int channel) const;
    KALongAudioSource* audioSourceLoad(const std::string& file, int channel);

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicCompletionListener(kite::KTObject* listener,
                                              kite::SEL_CallFunc selector);

    // Overrides of KAAudioInterruptTarget; the getters only return the stored flags.
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void beginInterruption();
    void endInterruption();
    void badAlContextHandler();

    KASoundEngine* soundEngine() const { return m_soundEngine; }
    KALongAudioSource* backgroundMusic() const { return m_backgroundMusic; }
    bool willPlayBackgroundMusic() const { return m_willPlayBackgroundMusic; }
    bool interrupted() const { return m_interrupted; }

    // Feeds the music streams; the director calls it once a frame.
    static void frame();

    ~KAAudioManager() override;

private:
    // Private with no friends declared, so only the class's own members, such as its static
    // functions, can construct it.
    explicit KAAudioManager(int mode);
    void audioSessionInterrupted();
    void audioSessionResumed();
    // Reached only through the delegate pointer a long source holds, since the base is private;
    // KALongAudioSource calls it from its stream player's finish callback.
    void kaAudioSourceDidFinishPlaying(KALongAudioSource* source) override;

    KASoundEngine* m_soundEngine = nullptr;
    // Kept apart from the channel slots; backgroundMusic() answers this pointer.
    KALongAudioSource* m_backgroundMusic = nullptr;
    // Two slots, null until filled, so valid channel numbers are 0 and 1.
    KALongAudioSource* m_audioSourceChannels[2] = {};
    std::string m_audioSessionCategory;
    int m_mode = 2;
    // Listener and selector form a pair and are both null by default.
    kite::SEL_CallFunc m_completionSelector = nullptr;
    kite::KTObject* m_completionListener = nullptr;
    // Read by KALongAudioSource::audioPlayerEndInterruption: while false, a source marked as
    // background music does not restart when an interruption ends.
    bool m_willPlayBackgroundMusic = false;
    bool m_mute = false;
    bool m_resigned = false;
    bool m_interrupted = false;
    bool m_audioSessionActive = false;
    // Starts true, unlike the other flags, so enabled() answers true on a new manager.
    bool m_enabled = true;
    bool m_isObservingAppEvents = false;
    int m_resignBehavior = 0;
    int m_badContextToken = 0;
    int m_appTokens[3] = {};
};

} // namespace KiteAudio
