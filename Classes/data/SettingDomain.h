#pragma once

// The sound switches and the background track last asked for.
class SettingDomain {
public:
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
