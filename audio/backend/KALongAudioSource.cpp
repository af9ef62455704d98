/*
 * Wraps one streaming player for a long file. Volume, loop count, mute and enabled state are kept
 * in the source, so each newly opened player receives them. The player's end of file is forwarded
 * to the delegate. load must come first, because it sets the loaded state that isPlaying and
 * setVolume check.
 */
#include "audio/backend/KALongAudioSource.h"

#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KAUtilities.h"

namespace KiteAudio {

KALongAudioSource::~KALongAudioSource() = default;

void KALongAudioSource::load(const std::string& file) {
    // Loading the file that is already loaded reuses the player, pausing and rewinding it instead
    // of reopening it.
    if (m_state == 1 && file == m_filePath) {
        pause();
        rewind();
    } else {
        // The old player is destroyed before the new one opens; if opening fails, the source keeps
        // a null player yet is still marked loaded.
        m_player.reset();
        m_filePath = file;
        m_player = KAStreamPlayer::open(KAUtilities::fullPathFromRelativePath(file));
        if (m_player) {
            m_player->setListener(this);
            if (m_delegate)
                m_delegate->kaAudioSourceFileDidChange(this);
        }
    }
    if (m_player) {
        m_player->setVolume(m_volume);
        m_player->setNumberOfLoops(m_numberOfLoops);
    }
    m_state = 1;
}

void KALongAudioSource::play() {
    if (!m_enabled)
        return;
    m_systemPaused = false;
    m_paused = false;
    if (m_player)
        m_player->play();
}

void KALongAudioSource::stop() {
    m_paused = false;
    if (m_player)
        m_player->stop();
}

void KALongAudioSource::pause() {
    m_paused = true;
    if (m_player)
        m_player->pause();
}

void KALongAudioSource::rewind() {
    m_paused = false;
    if (m_player)
        m_player->setCurrentTime(0.0);
}

void KALongAudioSource::resume() {
    m_paused = false;
    if (m_player)
        m_player->play();
}

bool KALongAudioSource::isPlaying() const {
    return m_state == 1 && m_player && m_player->isPlaying();
}

void KALongAudioSource::setVolume(float volume) {
    m_volume = volume;
    // While muted, the volume is only stored; unmuting applies it.
    if (m_state == 1 && m_player && !m_mute)
        m_player->setVolume(volume);
}

void KALongAudioSource::setMute(bool mute) {
    if (mute == m_mute)
        return;
    if (m_player)
        m_player->setVolume(mute ? 0.0f : m_volume);
    m_mute = mute;
}

void KALongAudioSource::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Disabling pauses and rewinds, so after re-enabling, play starts from the beginning.
    if (!enabled) {
        pause();
        rewind();
    }
}

void KALongAudioSource::setNumberOfLoops(int loops) {
    if (m_player)
        m_player->setNumberOfLoops(loops);
    m_numberOfLoops = loops;
}

void KALongAudioSource::feedStream() {
    if (m_player)
        m_player->update();
}

void KALongAudioSource::audioPlayerEndInterruption() {
    KAAudioManager* manager = KAAudioManager::existingManager();
    // With no manager the player restarts; background music stays silent only when the manager
    // says it will not play.
    if (m_backgroundMusic && manager && !manager->willPlayBackgroundMusic())
        return;
    if (m_player)
        m_player->play();
}

void KALongAudioSource::streamPlayerDidFinishPlaying(KAStreamPlayer*) {
    if (m_delegate)
        m_delegate->kaAudioSourceDidFinishPlaying(this);
}

} // namespace KiteAudio
