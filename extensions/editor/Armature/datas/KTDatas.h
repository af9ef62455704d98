/*
 * Declares the data model in layers. KTAnimationData maps names to KTMovementData, which maps bone
 * names to KTMovementBoneData, whose frameList holds KTFrameData key frames. KTArmatureData maps
 * bone names to KTBoneData, whose displayDataList holds KTDisplayData variants, and KTTextureData
 * holds KTContourData lists of KTContourVertex2 points. KTBaseData carries the shared pose and
 * colour, and its copy and subtract build key-frame copies and deltas between poses.
 */
#pragma once

// The plain records an armature export describes: skeletons, movements and texture frames.
// Every field is public; nothing here validates, draws or plays.

#include <string>
#include <vector>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/shaders/KTTypes.h"

namespace kite::extension {

// The key a name is kept under in the records' dictionaries, which store a key's last 256
// characters but look keys up as given: storing, finding and removing through it keeps long
// names reachable.
std::string ktRecordKey(const std::string& name);

// A pose with colour: bone rest poses, key frames and sprite skins.
class KTBaseData : public KTObject {
public:
    KTBaseData() = default;
    // Copy construction default-builds the KTObject part and then assigns, so only the fields copy
    // moves come from other.
    KTBaseData(const KTBaseData& other) : KTObject() { *this = other; }
    KTBaseData& operator=(const KTBaseData& other);

    virtual void copy(const KTBaseData* node);
    // This record becomes to - from; with limitRotation skews take the shorter turn.
    virtual void subtract(KTBaseData* from, KTBaseData* to, bool limitRotation);
    virtual void setColor(const ktColor4B& color);
    virtual ktColor4B getColor();

    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Whole turns to add when tweening into this pose; subtract adds it times 2 pi to the skew
    // deltas.
    float tweenRotation = 0.0f;
    bool hasColorTransform = false;
    // Channels are ints, so deltas from subtract may be negative; getColor narrows each to an
    // unsigned char.
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

enum KTDisplayType {
    KT_DISPLAY_SPRITE = 0,
    KT_DISPLAY_ARMATURE = 1,
    KT_DISPLAY_PARTICLE = 2,
    KT_DISPLAY_NONE = 3
};

class KTDisplayData : public KTObject {
public:
    static KTDisplayData* create();
    bool init() { return true; }
    virtual void copy(KTDisplayData* displayData);

    // Stays KT_DISPLAY_NONE unless a subclass constructor sets it; KTBoneDisplayBuilder builds a
    // sprite for NONE, as it does for any type it has no case for.
    int displayType = KT_DISPLAY_NONE;
    std::string displayName;
};

class KTSpriteDisplayData : public KTDisplayData {
public:
    KTSpriteDisplayData() { displayType = KT_DISPLAY_SPRITE; }
    static KTSpriteDisplayData* create();
    void copy(KTDisplayData* displayData) override;

    // Becomes the skin's pose only when the armature's dataVersion is 0.3 or more; older data uses
    // the bone's own pose.
    KTBaseData skinData;
};

class KTArmatureDisplayData : public KTDisplayData {
public:
    KTArmatureDisplayData() { displayType = KT_DISPLAY_ARMATURE; }
    static KTArmatureDisplayData* create();
};

class KTParticleDisplayData : public KTDisplayData {
public:
    KTParticleDisplayData() { displayType = KT_DISPLAY_PARTICLE; }
    static KTParticleDisplayData* create();
};

class KTBoneData : public KTBaseData {
public:
    KTBoneData();
    ~KTBoneData() override;
    virtual bool init();
    void addDisplayData(KTDisplayData* displayData);
    KTDisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    // Allocated in the constructor and released in the destructor; init empties it but keeps the
    // array.
    KTArray* displayDataList;
};

class KTArmatureData : public KTObject {
public:
    KTArmatureData();
    ~KTArmatureData() override;
    static KTArmatureData* create();
    bool init() { return true; }
    void addBoneData(KTBoneData* boneData);
    KTBoneData* getBoneData(const char* boneName);

    std::string name;
    KTDictionary* boneDataByName;
    // The default 0.1 is below the 0.3 at which sprite displays switch to their own skinData.
    float dataVersion = 0.1f;
};

class KTFrameData : public KTBaseData {
public:
    KTFrameData() = default;
    ~KTFrameData() override;
    // Copying is deleted because the frame frees easingParams in its destructor, and a memberwise
    // copy would free the same buffer twice; copy() duplicates frames instead.
    KTFrameData(const KTFrameData&) = delete;
    KTFrameData& operator=(const KTFrameData&) = delete;

    void copy(const KTBaseData* node) override;
    // Replaces the easing parameters with a copy of the first count of params.
    void setEasingParams(const float* params, int count);

    int frameIndex = 0;
    int duration = 1;
    int tweenEasing = 0;
    // Length of easingParams; setEasingParams sets both together.
    int easingParamCount = 0;
    float* easingParams = nullptr;
    bool isTween = true;
    int displayIndex = 0;
    ktBlendFunc blendFunc = {1, 0x303};
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

class KTMovementBoneData : public KTObject {
public:
    KTMovementBoneData();
    ~KTMovementBoneData() override;
    virtual bool init();
    void addFrameData(KTFrameData* frameData);
    KTFrameData* getFrameData(int index);

    float delay = 0.0f;
    float scale = 1.0f;
    float duration = 0.0f;
    std::string name;
    KTArray* frameList;
};

class KTMovementData : public KTObject {
public:
    KTMovementData();
    ~KTMovementData() override;
    void addMovementBoneData(KTMovementBoneData* movementBoneData);
    KTMovementBoneData* getMovementBoneData(const char* boneName);

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    KTDictionary* movementBoneDataByName;
};

class KTAnimationData : public KTObject {
public:
    KTAnimationData();
    ~KTAnimationData() override;
    static KTAnimationData* create();
    bool init() { return true; }
    void addMovement(KTMovementData* movementData);
    KTMovementData* getMovement(const char* movementName);
    int getMovementCount() const { return static_cast<int>(movementNames.size()); }

    std::string name;
    KTDictionary* movementDataByName;
    // Names in add order, one per addMovement call, so its size is the movement count.
    std::vector<std::string> movementNames;
};

class KTContourVertex2 : public KTObject {
public:
    KTContourVertex2(float xx, float yy) : x(xx), y(yy) {}
    float x;
    float y;
};

class KTContourData : public KTObject {
public:
    KTContourData();
    ~KTContourData() override;
    virtual bool init();
    virtual void addVertex(const KTPoint& vertex);

    KTArray* vertexList;
};

class KTTextureData : public KTObject {
public:
    KTTextureData();
    ~KTTextureData() override;
    virtual bool init();
    void addContourData(KTContourData* contourData);
    KTContourData* getContourData(int index);

    float height = 0.0f;
    float width = 0.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    KTArray* contourDataList;
};

} // namespace kite::extension
