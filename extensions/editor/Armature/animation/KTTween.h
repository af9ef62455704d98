/*
 * Declares the per-bone tween process. create or init binds it to one bone, and play takes that
 * bone's track from a movement together with transition and tween durations, a loop flag and an
 * easing kind. gotoAndPlay and gotoAndPause jump to a frame index, and updateHandler overrides the
 * base process's per-update hook. The private fields hold the bone, its track, key-frame records
 * and indices, and durations.
 */
#pragma once

#include "extensions/editor/Armature/animation/KTProcessBase.h"

namespace kite::extension {

class KTArmatureAnimation;
class KTBone;
class KTFrameData;
class KTMovementBoneData;

// A bone's interpolator: finds the key-frame interval of the played time, eases it and writes
// the bone's pose, colour, display, z order and blend function.
class KTTween : public KTProcessBase {
public:
    static KTTween* create(KTBone* bone);
    KTTween();
    ~KTTween() override;

    virtual bool init(KTBone* bone);
    virtual void play(KTMovementBoneData* movementBoneData, int durationTo, int durationTween,
                      int loop, int tweenEasing);
    using KTProcessBase::play;
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual float updateFrameData(float currentPercent);
    virtual void setBetween(KTFrameData* from, KTFrameData* to, bool limit = true);
    virtual KTFrameData* tweenNodeTo(float percent, KTFrameData* node = nullptr);
    virtual void tweenColorTo(float percent, KTFrameData* node);
    virtual void arriveKeyFrame(KTFrameData* keyFrameData);
    virtual KTMovementBoneData* getMovementBoneData() { return m_movementBoneData; }
    virtual void setMovementBoneData(KTMovementBoneData* data) { m_movementBoneData = data; }

    void updateHandler() override;
    void setAnimation(KTArmatureAnimation* animation) { m_animation = animation; }
    KTArmatureAnimation* getAnimation() { return m_animation; }

private:
    KTMovementBoneData* m_movementBoneData = nullptr;
    KTFrameData* m_tweenData = nullptr;
    KTFrameData* m_from = nullptr;
    KTFrameData* m_to = nullptr;
    KTFrameData* m_between = nullptr;
    KTBone* m_bone = nullptr;
    int m_frameTweenEasing = 0;
    int m_betweenDuration = 0;
    int m_totalDuration = 0;
    int m_fromIndex = 0;
    int m_toIndex = 0;
    KTArmatureAnimation* m_animation = nullptr;
    bool m_passLastFrame = false;
};

} // namespace kite::extension
