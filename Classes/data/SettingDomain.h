#pragma once

// The sound switches and the background track last asked for.
class SettingDomain {
public:
    SettingDomain() = default;
    ~SettingDomain();
    SettingDomain(const SettingDomain&) = delete;
    SettingDomain& operator=(const SettingDomain&) = delete;

    // Takes the switch rows (0 and 1) of the start-up read.
    void registerRows();

    bool getIsMusicOn() const { return isMusicOn; }
    void setIsMusicOn(bool on) { isMusicOn = on; }
    bool getIsSoundOn() const { return isSoundOn; }
    void setIsSoundOn(bool on) { isSoundOn = on; }
    int getCurBgMusicId() const { return curBgMusicId; }
    void setCurBgMusicId(int id) { curBgMusicId = id; }

private:
    bool isMusicOn = true;
    bool isSoundOn = true;
    int curBgMusicId = -10; // none yet
};
