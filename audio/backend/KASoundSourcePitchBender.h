/*
 * Lets the shared property modifier drive a sound source's pitch: its set, get and stop hooks go
 * to the source's setPitch, pitch and stop.
 */
#pragma once

#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KASoundSource.h"

namespace KiteAudio {

// Bends a sound source's pitch.
class KASoundSourcePitchBender : public KAPropertyModifier {
public:
    KASoundSourcePitchBender(KASoundSource* target, int interpolationType, float startVal,
                             float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    void setTargetProperty(float value) override {
        // The cast holds because the constructor only accepts a KASoundSource as the target.
        static_cast<KASoundSource*>(target())->setPitch(value);
    }
    float getTargetProperty() override { return static_cast<KASoundSource*>(target())->pitch(); }
    void stopTarget() override { static_cast<KASoundSource*>(target())->stop(); }
};

} // namespace KiteAudio
