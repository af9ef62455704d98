/*
 * Passes mute and enable changes on to registered targets, which it does not own. A new target is
 * brought in line with the group's current state before it joins.
 */
#include "audio/backend/KAAudioInterruptTargetGroup.h"

#include <algorithm>

namespace KiteAudio {

void KAAudioInterruptTargetGroup::addAudioInterruptTarget(KAAudioInterruptTarget* target) {
    if (!target)
        return;
    target->setMute(m_mute);
    target->setEnabled(m_enabled);
    m_children.push_back(target);
}

// std::erase removes every copy of the pointer, so a target added twice is fully removed.
void KAAudioInterruptTargetGroup::removeAudioInterruptTarget(KAAudioInterruptTarget* target) {
    std::erase(m_children, target);
}

void KAAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    for (KAAudioInterruptTarget* c : m_children)
        c->setMute(mute);
}

void KAAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    for (KAAudioInterruptTarget* c : m_children)
        c->setEnabled(enabled);
}

} // namespace KiteAudio
