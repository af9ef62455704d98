/*
 * Implements the armature records: pose arithmetic on KTBaseData, copies of display and frame
 * records, and the containers that hold bones, frames, movements and contours. Each container's
 * array or dictionary is allocated in the constructor and released in the destructor. init only
 * empties it, so init may run more than once on the same record. Dictionary-backed records store
 * and look up names through ktRecordKey, and index getters return nullptr outside 0..count-1.
 */
#include "extensions/editor/Armature/datas/KTDatas.h"

#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

namespace {
constexpr float kPi = 3.14159265358979f;

// Returns a fresh, initialised KTArray whose reference the owning record releases in its
// destructor.
KTArray* newArray() {
    KTArray* array = new KTArray();
    array->init();
    return array;
}
} // namespace

// Names up to MAX_KEY_LEN characters pass unchanged, and longer ones keep only their tail. With
// the 256-character limit, a 300-character name drops its first 44 characters.
std::string ktRecordKey(const std::string& name) {
    const size_t kept = static_cast<size_t>(KTDictElement::MAX_KEY_LEN);
    return name.size() > kept ? name.substr(name.size() - kept) : name;
}

KTBaseData& KTBaseData::operator=(const KTBaseData& other) {
    // Assignment goes through the virtual copy, so only the fields copy handles move; the KTObject
    // base part stays as it was.
    if (this != &other)
        copy(&other);
    return *this;
}

// Copies pose, z order, tween rotation and colour; KTFrameData's override calls this first and
// then carries its own fields.
void KTBaseData::copy(const KTBaseData* node) {
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    skewX = node->skewX;
    skewY = node->skewY;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    tweenRotation = node->tweenRotation;
    hasColorTransform = node->hasColorTransform;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

void KTBaseData::subtract(KTBaseData* from, KTBaseData* to, bool limitRotation) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // Colour deltas are kept when this record or either end has a colour transform. Because the
    // record's own flag counts, a record that has turned it on keeps it on across later subtracts.
    if (hasColorTransform || from->hasColorTransform || to->hasColorTransform) {
        a = to->a - from->a;
        r = to->r - from->r;
        g = to->g - from->g;
        b = to->b - from->b;
        hasColorTransform = true;
    } else {
        a = r = g = b = 0;
        hasColorTransform = false;
    }

    // Wraps each skew delta once toward the shorter direction: from skewX 3.0 to -3.0 gives -6.0,
    // which is below -pi, so it becomes about 0.28. One correction per axis suffices while both
    // ends lie within -pi..pi.
    if (limitRotation) {
        if (skewX > kPi)
            skewX -= 2 * kPi;
        if (skewX < -kPi)
            skewX += 2 * kPi;
        if (skewY > kPi)
            skewY -= 2 * kPi;
        if (skewY < -kPi)
            skewY += 2 * kPi;
    }

    // Adds whole turns on top: a tweenRotation of 1 on the target adds 2 pi to skewX and takes 2
    // pi from skewY.
    if (to->tweenRotation != 0.0f) {
        skewX += to->tweenRotation * 2 * kPi;
        skewY -= to->tweenRotation * 2 * kPi;
    }
}

void KTBaseData::setColor(const ktColor4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

ktColor4B KTBaseData::getColor() {
    return ktColor4B{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                     static_cast<unsigned char>(b), static_cast<unsigned char>(a)};
}

KTDisplayData* KTDisplayData::create() {
    return ktCreate<KTDisplayData>();
}

void KTDisplayData::copy(KTDisplayData* displayData) {
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

KTSpriteDisplayData* KTSpriteDisplayData::create() {
    return ktCreate<KTSpriteDisplayData>();
}

void KTSpriteDisplayData::copy(KTDisplayData* displayData) {
    KTDisplayData::copy(displayData);
    // Only a sprite source carries skin data; copying from any other display type keeps this
    // record's current skin.
    if (auto* sprite = dynamic_cast<KTSpriteDisplayData*>(displayData))
        skinData = sprite->skinData;
}

KTArmatureDisplayData* KTArmatureDisplayData::create() {
    return ktCreate<KTArmatureDisplayData>();
}

KTParticleDisplayData* KTParticleDisplayData::create() {
    return ktCreate<KTParticleDisplayData>();
}

KTBoneData::KTBoneData() : displayDataList(newArray()) {}
KTBoneData::~KTBoneData() {
    KT_SAFE_RELEASE(displayDataList);
}

bool KTBoneData::init() {
    displayDataList->removeAllObjects();
    return true;
}

void KTBoneData::addDisplayData(KTDisplayData* displayData) {
    displayDataList->addObject(displayData);
}

// Negatives are rejected first, so the unsigned cast compares against count() without wrapping.
KTDisplayData* KTBoneData::getDisplayData(int index) {
    if (index < 0 || static_cast<unsigned>(index) >= displayDataList->count())
        return nullptr;
    return static_cast<KTDisplayData*>(displayDataList->objectAtIndex(index));
}

KTArmatureData::KTArmatureData() : boneDataByName(new KTDictionary()) {}
KTArmatureData::~KTArmatureData() {
    KT_SAFE_RELEASE(boneDataByName);
}
KTArmatureData* KTArmatureData::create() {
    return ktCreate<KTArmatureData>();
}

void KTArmatureData::addBoneData(KTBoneData* boneData) {
    boneDataByName->setObject(boneData, ktRecordKey(boneData->name));
}

KTBoneData* KTArmatureData::getBoneData(const char* boneName) {
    return static_cast<KTBoneData*>(
        boneDataByName->objectForKey(ktRecordKey(boneName ? boneName : "")));
}

KTFrameData::~KTFrameData() {
    delete[] easingParams;
}

void KTFrameData::setEasingParams(const float* params, int count) {
    // Same size: reuse the buffer, so copying key frames while playing allocates nothing.
    if (params && count > 0 && count == easingParamCount && easingParams) {
        std::memcpy(easingParams, params, sizeof(float) * count);
        return;
    }
    // Otherwise the old buffer is freed. A null params or a count of zero or less leaves the frame
    // with no parameters and easingParamCount 0.
    delete[] easingParams;
    easingParams = nullptr;
    easingParamCount = 0;
    if (params && count > 0) {
        easingParams = new float[count];
        std::memcpy(easingParams, params, sizeof(float) * count);
        easingParamCount = count;
    }
}

void KTFrameData::copy(const KTBaseData* node) {
    KTBaseData::copy(node);
    // Frame fields are copied only when the source is itself a frame; frameIndex and the event,
    // movement and sound names are never copied.
    if (auto* frame = dynamic_cast<const KTFrameData*>(node)) {
        duration = frame->duration;
        displayIndex = frame->displayIndex;
        tweenEasing = frame->tweenEasing;
        // Copying a frame onto itself would make setEasingParams memcpy its buffer onto itself, so
        // the parameters are left as they are.
        if (frame != this)
            setEasingParams(frame->easingParams, frame->easingParamCount);
        blendFunc = frame->blendFunc;
        isTween = frame->isTween;
    }
}

KTMovementBoneData::KTMovementBoneData() : frameList(newArray()) {}
KTMovementBoneData::~KTMovementBoneData() {
    KT_SAFE_RELEASE(frameList);
}

bool KTMovementBoneData::init() {
    frameList->removeAllObjects();
    return true;
}

void KTMovementBoneData::addFrameData(KTFrameData* frameData) {
    frameList->addObject(frameData);
}

KTFrameData* KTMovementBoneData::getFrameData(int index) {
    if (index < 0 || static_cast<unsigned>(index) >= frameList->count())
        return nullptr;
    return static_cast<KTFrameData*>(frameList->objectAtIndex(index));
}

KTMovementData::KTMovementData() : movementBoneDataByName(new KTDictionary()) {}
KTMovementData::~KTMovementData() {
    KT_SAFE_RELEASE(movementBoneDataByName);
}

void KTMovementData::addMovementBoneData(KTMovementBoneData* movementBoneData) {
    movementBoneDataByName->setObject(movementBoneData, ktRecordKey(movementBoneData->name));
}

KTMovementBoneData* KTMovementData::getMovementBoneData(const char* boneName) {
    return static_cast<KTMovementBoneData*>(
        movementBoneDataByName->objectForKey(ktRecordKey(boneName ? boneName : "")));
}

KTAnimationData::KTAnimationData() : movementDataByName(new KTDictionary()) {}
KTAnimationData::~KTAnimationData() {
    KT_SAFE_RELEASE(movementDataByName);
}
KTAnimationData* KTAnimationData::create() {
    return ktCreate<KTAnimationData>();
}

void KTAnimationData::addMovement(KTMovementData* movementData) {
    movementDataByName->setObject(movementData, ktRecordKey(movementData->name));
    // The name list grows on every call, duplicates included, keeping add order; getMovementCount
    // returns its size.
    movementNames.push_back(movementData->name);
}

KTMovementData* KTAnimationData::getMovement(const char* movementName) {
    return static_cast<KTMovementData*>(
        movementDataByName->objectForKey(ktRecordKey(movementName ? movementName : "")));
}

KTContourData::KTContourData() : vertexList(newArray()) {}
KTContourData::~KTContourData() {
    KT_SAFE_RELEASE(vertexList);
}

bool KTContourData::init() {
    vertexList->removeAllObjects();
    return true;
}

void KTContourData::addVertex(const KTPoint& vertex) {
    // The creating reference is dropped right after the add, so the vertex lives as long as the
    // array keeps it.
    auto* v = new KTContourVertex2(vertex.x, vertex.y);
    vertexList->addObject(v);
    v->release();
}

KTTextureData::KTTextureData() : contourDataList(newArray()) {}
KTTextureData::~KTTextureData() {
    KT_SAFE_RELEASE(contourDataList);
}

bool KTTextureData::init() {
    contourDataList->removeAllObjects();
    return true;
}

void KTTextureData::addContourData(KTContourData* contourData) {
    contourDataList->addObject(contourData);
}

KTContourData* KTTextureData::getContourData(int index) {
    if (index < 0 || static_cast<unsigned>(index) >= contourDataList->count())
        return nullptr;
    return static_cast<KTContourData*>(contourDataList->objectAtIndex(index));
}

} // namespace kite::extension
