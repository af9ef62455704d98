#pragma once

#include "Classes/toolkit/SoundSettings.h"

// The sound switches and the background track last asked for; the game's sound reads them
// through SoundSettings, which this record fills in while it lives.
class SettingDomain : public SoundSettings {
public:
    SettingDomain() { SoundSettings::set(this); }
    ~SettingDomain() override;
    SettingDomain(const SettingDomain&) = delete;
    SettingDomain& operator=(const SettingDomain&) = delete;

    // Takes the switch rows (0 and 1) of the start-up read.
    void registerRows();

    bool getIsMusicOn() const override { return isMusicOn; }
    void setIsMusicOn(bool on) { isMusicOn = on; }
    bool getIsSoundOn() const override { return isSoundOn; }
    void setIsSoundOn(bool on) { isSoundOn = on; }
    int getCurBgMusicId() const override { return curBgMusicId; }
    void setCurBgMusicId(int id) override { curBgMusicId = id; }

private:
    bool isMusicOn = true;
    bool isSoundOn = true;
    int curBgMusicId = -10; // none yet
};
