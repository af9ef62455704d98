#pragma once

namespace KiteAudio {

// What an interruption may switch on an audio object: mute and enable.
class KAAudioInterruptTarget {
public:
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

protected:
    ~KAAudioInterruptTarget() = default;
};

} // namespace KiteAudio
