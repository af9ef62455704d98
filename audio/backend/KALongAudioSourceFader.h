/*
 * Gives KAPropertyModifier a long source's volume as the faded property, so modify sets the volume
 * on each step and, when asked to stop at the end, pauses the source.
 */
#pragma once

#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KALongAudioSource.h"

namespace KiteAudio {

// Fades a long audio source's volume.
class KALongAudioSourceFader : public KAPropertyModifier {
public:
    KALongAudioSourceFader(KALongAudioSource* target, int interpolationType, float startVal,
                           float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    void setTargetProperty(float value) override {
        static_cast<KALongAudioSource*>(target())->setVolume(value);
    }
    float getTargetProperty() override {
        return static_cast<KALongAudioSource*>(target())->volume();
    }
    // A pause, not a stop: the play position is kept.
    void stopTarget() override { static_cast<KALongAudioSource*>(target())->pause(); }
};

} // namespace KiteAudio
