/*
 * Lets the shared property modifier drive a sound source's pan: its set, get and stop hooks go to
 * the source's setPan, pan and stop.
 */
#pragma once

#include "audio/backend/KAPropertyModifier.h"
#include "audio/backend/KASoundSource.h"

namespace KiteAudio {

// Moves a sound source's pan.
class KASoundSourcePanner : public KAPropertyModifier {
public:
    KASoundSourcePanner(KASoundSource* target, int interpolationType, float startVal, float endVal)
        : KAPropertyModifier(target, interpolationType, startVal, endVal) {}

protected:
    void setTargetProperty(float value) override {
        // The cast holds because the constructor only accepts a KASoundSource as the target.
        static_cast<KASoundSource*>(target())->setPan(value);
    }
    float getTargetProperty() override { return static_cast<KASoundSource*>(target())->pan(); }
    void stopTarget() override { static_cast<KASoundSource*>(target())->stop(); }
};

} // namespace KiteAudio
