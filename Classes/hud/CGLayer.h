#pragma once

#include "kite/nodes/KTLayer.h"

namespace kite {
class KTScene;
namespace extension {
class KTArmature;
} // namespace extension
} // namespace kite

// The story cut-scene before the first run: one armature movement in six steps, each tap skips
// to the next step. At the end it records that it was played and starts the first run.
class CGLayer : public kite::KTLayer {
public:
    static constexpr int kStepCount = 6;
    // The frames at which the story steps begin.
    static constexpr int cgKeyFrames[kStepCount] = {65, 120, 185, 235, 275, 367};

    static kite::KTScene* scene();
    CGLayer() = default;
    ~CGLayer() override;
    bool init() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;

    void checkKeyFrame(float dt);
    void finishCG();
    // The step whose key frame is exactly this frame, -1 for none.
    int findKeyFrame(int frame) const;

    int getStepIndex() const { return stepIndex; }
    bool getIsFinished() const { return isFinished; }
    kite::extension::KTArmature* getArmature() const { return armature; }

private:
    kite::KTNode* rootNode = nullptr;
    int stepIndex = 0;
    kite::extension::KTArmature* armature = nullptr;
    int stepCount = kStepCount;
    bool isFinished = false;
};
