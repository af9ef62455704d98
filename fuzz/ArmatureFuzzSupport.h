/*
 * Shared driver for the armature fuzz targets. A reader's decode function takes one input, then
 * every animation and texture record left in the shared data manager is read field by field, and
 * the file's data is removed again. Each run goes through the singleton manager, so each run must
 * leave it empty for the next input. A listed movement that is missing, or any record that
 * survives the removal, ends the run with a trap.
 */
#pragma once

// Reads every record the readers made (so a record left half-built shows) and forgets the file.

#include <cstddef>
#include <cstdint>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "kite/base/KTMacros.h"

namespace armaturefuzz {

inline void walkAndForget(const char* fileName) {
    using namespace kite::extension;
    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    // Summing into a volatile keeps each field read from being optimised away, so a sanitizer sees
    // reads of uninitialised or freed fields.
    volatile float sink = 0;
    kite::KTDictElement* e = nullptr;
    KTDICT_FOREACH(manager->getAnimationDatas(), e) {
        auto* animation = static_cast<KTAnimationData*>(e->getObject());
        // Each name the animation lists must resolve to a movement; a name without one traps.
        for (const std::string& name : animation->movementNames) {
            KTMovementData* movement = animation->getMovement(name.c_str());
            if (!movement)
                __builtin_trap();
            kite::KTDictElement* t = nullptr;
            KTDICT_FOREACH(movement->movementBoneDataByName, t) {
                auto* track = static_cast<KTMovementBoneData*>(t->getObject());
                kite::KTObject* f = nullptr;
                KTARRAY_FOREACH(track->frameList, f) {
                    auto* frame = static_cast<KTFrameData*>(f);
                    sink = sink + frame->x + frame->skewY + frame->frameIndex;
                    // Reads exactly easingParamCount values, so a count larger than the stored
                    // parameters shows up as a read out of bounds.
                    for (int i = 0; i < frame->easingParamCount; ++i)
                        sink = sink + frame->easingParams[i];
                }
            }
        }
    }
    KTDICT_FOREACH(manager->getTextureDatas(), e) {
        auto* texture = static_cast<KTTextureData*>(e->getObject());
        kite::KTObject* c = nullptr;
        KTARRAY_FOREACH(texture->contourDataList, c) {
            sink = sink + static_cast<KTContourData*>(c)->vertexList->count();
        }
    }
    // Removing by the same file name must empty all three tables; because a leftover traps, each
    // input starts from an empty manager.
    manager->removeArmatureFileInfo(fileName);
    if (manager->getArmatureDatas()->count() || manager->getAnimationDatas()->count() ||
        manager->getTextureDatas()->count())
        __builtin_trap();
    (void)sink;
}

// One input through a reader's decoder, then the walk and the forgetting.
inline int readAndForget(void (*decode)(const char*, size_t, kite::extension::_DataInfo*),
                         const char* fileName, const uint8_t* data, size_t size) {
    kite::extension::_DataInfo info;
    info.fileName = fileName;
    info.baseFilePath = "fuzz/";
    // The bytes go in with their length and no added terminator, so the decoder must stop at size.
    decode(reinterpret_cast<const char*>(data), size, &info);
    walkAndForget(fileName);
    return 0;
}

} // namespace armaturefuzz
