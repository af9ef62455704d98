#pragma once

#include "audio/backend/KALongAudioSource.h"
#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KASoundEngine.h"
#include "audio/backend/KASoundSource.h"

namespace KiteAudio {

// A modifier of one property of one kind of audio object: how it sets, reads and stops it.
template <typename Target, void (Target::*Set)(float), auto Get, auto Stop>
class KATargetModifier : public KAPropertyModifier {
public:
    KATargetModifier(Target* target, int interpolationType, float startVal, float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    void setTargetProperty(float value) override { (subject()->*Set)(value); }
    float getTargetProperty() override { return (subject()->*Get)(); }
    void stopTarget() override { (subject()->*Stop)(); }

private:
    Target* subject() const { return static_cast<Target*>(target()); }
};

// The gain, pan and pitch of a sound source, the engine's master gain and a long source's volume.
using KASoundSourceFader = KATargetModifier<KASoundSource, &KASoundSource::setGain,
                                            &KASoundSource::gain, &KASoundSource::stop>;
using KASoundSourcePanner = KATargetModifier<KASoundSource, &KASoundSource::setPan,
                                             &KASoundSource::pan, &KASoundSource::stop>;
using KASoundSourcePitchBender = KATargetModifier<KASoundSource, &KASoundSource::setPitch,
                                                  &KASoundSource::pitch, &KASoundSource::stop>;
using KASoundEngineFader =
    KATargetModifier<KASoundEngine, &KASoundEngine::setMasterGain, &KASoundEngine::masterGain,
                     &KASoundEngine::stopAllSounds>;
using KALongAudioSourceFader =
    KATargetModifier<KALongAudioSource, &KALongAudioSource::setVolume, &KALongAudioSource::volume,
                     &KALongAudioSource::pause>;

} // namespace KiteAudio
