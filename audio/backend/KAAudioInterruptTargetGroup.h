#pragma once

#include "audio/backend/KAAudioInterruptTarget.h"

#include <vector>

namespace KiteAudio {

// Passes mute and enable requests on to a list of audio objects.
class KAAudioInterruptTargetGroup : public KAAudioInterruptTarget {
public:
    KAAudioInterruptTargetGroup() { m_children.reserve(32); }

    // The object takes the group's mute and enabled state, then joins the list.
    void addAudioInterruptTarget(KAAudioInterruptTarget* target);
    void removeAudioInterruptTarget(KAAudioInterruptTarget* target);

    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

private:
    bool m_mute = false;
    bool m_enabled = true;
    std::vector<KAAudioInterruptTarget*> m_children;
};

} // namespace KiteAudio
