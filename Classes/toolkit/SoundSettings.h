#pragma once

#include "Classes/toolkit/Installable.h"

// The player's music and sound switches and the background track last asked for, as the game's
// sound needs them. The data layer's settings record installs itself; until then both switches
// are on and the track is kept here.
class SoundSettings : public Installable<SoundSettings> {
public:
    virtual ~SoundSettings() = default;

    virtual bool getIsMusicOn() const { return true; }
    virtual bool getIsSoundOn() const { return true; }
    virtual int getCurBgMusicId() const { return m_curBgMusicId; }
    virtual void setCurBgMusicId(int id) { m_curBgMusicId = id; }

private:
    int m_curBgMusicId = -10; // none yet
};
