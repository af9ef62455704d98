#pragma once

#include "audio/backend/KAAudioInterruptTarget.h"
#include "kite/base/KTObject.h"

#include <cstdint>

namespace KiteAudio {

class KASoundEngine;

// Holds one source of the sound engine for as long as it lives, so that one sound can be
// played, paused, bent, panned and faded under direct control. The rotation skips the source
// meanwhile.
class KASoundSource : public kite::KTObject, public KAAudioInterruptTarget {
public:
    KASoundSource() = default;
    ~KASoundSource() override;
    void init(uint32_t sourceId, uint32_t sourceIndex, KASoundEngine* engine);

    float pitch();
    void setPitch(float pitch);
    float gain();
    void setGain(float gain);
    float pan();
    void setPan(float pan);
    bool looping();
    void setLooping(bool looping);
    bool isPlaying();

    bool play();
    bool stop();
    bool pause();
    bool rewind();

    int soundId() const { return m_soundId; }
    // Attaches that sound's buffer through the engine.
    void setSoundId(int soundId);
    float durationInSeconds() const;

    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    int lastError() const { return m_lastError; }
    uint32_t sourceId() const { return m_sourceId; }
    uint32_t sourceIndex() const { return m_sourceIndex; }

    // The engine records the sound it attached.
    void recordSoundId(int soundId) { m_soundId = soundId; }

private:
    int m_lastError = 0;
    uint32_t m_sourceId = 0;
    uint32_t m_sourceIndex = 0;
    KASoundEngine* m_engine = nullptr;
    int m_soundId = -1;
    float m_preMuteGain = 1.0f;
    bool m_enabled = true;
    bool m_mute = false;
};

} // namespace KiteAudio
