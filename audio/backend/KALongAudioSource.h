#pragma once

#include "audio/backend/KAAudioInterruptTarget.h"
#include "audio/backend/KAStreamPlayer.h"
#include "kite/base/KTObject.h"

#include <memory>
#include <string>

namespace KiteAudio {

class KALongAudioSource;

// Told when a long source reaches the end of its file or loads another one.
class KALongAudioSourceDelegate {
public:
    virtual void kaAudioSourceDidFinishPlaying(KALongAudioSource* source) {}
    virtual void kaAudioSourceFileDidChange(KALongAudioSource* source) {}

protected:
    ~KALongAudioSourceDelegate() = default;
};

// Plays one long file (music) through a streaming player, keeping its file, volume, loop count,
// mute and enabled flags across reloads.
class KALongAudioSource : public kite::KTObject,
                          public KAAudioInterruptTarget,
                          private KAStreamPlayer::Listener {
public:
    KALongAudioSource() = default;
    ~KALongAudioSource() override;

    void load(const std::string& file);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    int numberOfLoops() const { return m_numberOfLoops; }
    void setNumberOfLoops(int loops);

    KAStreamPlayer* audioSourcePlayer() const { return m_player.get(); }
    const std::string& audioSourceFilePath() const { return m_filePath; }
    KALongAudioSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(KALongAudioSourceDelegate* delegate) { m_delegate = delegate; }
    bool backgroundMusic() const { return m_backgroundMusic; }
    void setBackgroundMusic(bool music) { m_backgroundMusic = music; }
    bool paused() const { return m_paused; }
    bool systemPaused() const { return m_systemPaused; }
    void setSystemPaused(bool paused) { m_systemPaused = paused; }
    int state() const { return m_state; }

    // Feeds the stream; once a frame.
    void feedStream();
    // The platform player was interrupted and the interruption is over.
    void audioPlayerEndInterruption();

private:
    void streamPlayerDidFinishPlaying(KAStreamPlayer* player) override;

    std::unique_ptr<KAStreamPlayer> m_player;
    std::string m_filePath;
    int m_numberOfLoops = 0;
    float m_volume = 1.0f;
    KALongAudioSourceDelegate* m_delegate = nullptr;
    bool m_mute = false;
    bool m_enabled = true;
    bool m_backgroundMusic = false;
    bool m_paused = false;
    bool m_systemPaused = false;
    int m_state = 0;
};

} // namespace KiteAudio
