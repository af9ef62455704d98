/*
 * Lets a property modifier ramp the sound engine's master gain through setMasterGain and
 * masterGain; stopping the target stops every sound.
 */
#pragma once

#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KASoundEngine.h"

namespace KiteAudio {

// Fades the sound engine's master gain.
class KASoundEngineFader : public KAPropertyModifier {
public:
    KASoundEngineFader(KASoundEngine* target, int interpolationType, float startVal, float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    // Goes through setMasterGain, so a fade while muted only moves the saved gain.
    void setTargetProperty(float value) override {
        static_cast<KASoundEngine*>(target())->setMasterGain(value);
    }
    float getTargetProperty() override {
        return static_cast<KASoundEngine*>(target())->masterGain();
    }
    void stopTarget() override { static_cast<KASoundEngine*>(target())->stopAllSounds(); }
};

} // namespace KiteAudio
