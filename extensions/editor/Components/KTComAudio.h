#pragma once

#include <string>

#include "kite/nodes/KTComponent.h"

namespace kite::extension {

// A node's sound: background music or an effect named by a record, played through the audio
// engine; leaving the stage stops the music and every effect.
class KTComAudio : public KTComponent {
public:
    KTComAudio();
    ~KTComAudio() override;

    static KTComAudio* create();
    // The class-name factory\'s creator.
    static KTObject* createInstance();

    bool init() override { return true; }
    void onEnter() override {}
    void onExit() override;
    bool serialize(void* record) override;
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }

    void stopBackgroundMusic(bool release);
    void stopAllEffects();
    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop);
    void preloadEffect(const char* file);
    void setFile(const char* file) { m_filePath = file ? file : ""; }
    const char* getFile() const { return m_filePath.c_str(); }
    void setLoop(bool loop) { m_loop = loop; }
    bool isLoop() const { return m_loop; }

private:
    std::string m_filePath;
    bool m_loop = false;
};

} // namespace kite::extension
