/*
 * Lets the shared property modifier drive a sound source's gain: its set, get and stop hooks go to
 * the source's setGain, gain and stop.
 */
#pragma once

#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KASoundSource.h"

namespace KiteAudio {

// Fades a sound source's gain.
class KASoundSourceFader : public KAPropertyModifier {
public:
    KASoundSourceFader(KASoundSource* target, int interpolationType, float startVal, float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    void setTargetProperty(float value) override {
        // The cast holds because the constructor only accepts a KASoundSource as the target.
        static_cast<KASoundSource*>(target())->setGain(value);
    }
    float getTargetProperty() override { return static_cast<KASoundSource*>(target())->gain(); }
    void stopTarget() override { static_cast<KASoundSource*>(target())->stop(); }
};

} // namespace KiteAudio
