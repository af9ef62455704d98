#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "kite/base/KTObject.h"

namespace tinyxml2 {
class XMLElement;
} // namespace tinyxml2

namespace kite::extension {

class KTAnimationData;
class KTArmatureData;
class KTBaseData;
class KTBoneData;
class KTContourData;
class KTDisplayData;
class KTFrameData;
class KTMovementBoneData;
class KTMovementData;
class KTTextureData;

// Decoding context of one file.
struct _DataInfo {
    float contentScale = 1.0f;
    std::string fileName;
    std::string baseFilePath;
    float xmlVersion = 0.0f;
    float jsonVersion = 0.1f;
};

// Reads armature exports (JSON ".ExportJson"/".json", XML ".xml") into the data manager.
// Decoders return records with one reference that the caller gives up.
class KTDataReaderHelper : public KTObject {
public:
    static KTDataReaderHelper* sharedDataReaderHelper();
    // Forgets the loaded-file list (tests).
    static void purge();

    void addDataFromFile(const char* filePath);
    void removeConfigFile(const char* configFile);

    // Decodes text already in memory; the fuzz targets and tests use these directly.
    static void addDataFromJsonCache(const char* text, size_t length, _DataInfo* info);
    static void addDataFromXmlCache(const char* text, size_t length, _DataInfo* info);

    // JSON
    static KTArmatureData* decodeArmature(const rapidjson::Value& json, _DataInfo* info);
    static KTBoneData* decodeBone(const rapidjson::Value& json, _DataInfo* info);
    static KTDisplayData* decodeBoneDisplay(const rapidjson::Value& json, _DataInfo* info);
    static KTAnimationData* decodeAnimation(const rapidjson::Value& json, _DataInfo* info);
    static KTMovementData* decodeMovement(const rapidjson::Value& json, _DataInfo* info);
    static KTMovementBoneData* decodeMovementBone(const rapidjson::Value& json, _DataInfo* info);
    static KTFrameData* decodeFrame(const rapidjson::Value& json, _DataInfo* info);
    static KTTextureData* decodeTexture(const rapidjson::Value& json);
    static KTContourData* decodeContour(const rapidjson::Value& json);
    static void decodeNode(KTBaseData* node, const rapidjson::Value& json, _DataInfo* info);

    // XML
    static KTArmatureData* decodeArmature(tinyxml2::XMLElement* element, _DataInfo* info);
    static KTBoneData* decodeBone(tinyxml2::XMLElement* element, _DataInfo* info);
    static KTDisplayData* decodeBoneDisplay(tinyxml2::XMLElement* element, _DataInfo* info);
    static KTAnimationData* decodeAnimation(tinyxml2::XMLElement* element, _DataInfo* info);
    static KTMovementData* decodeMovement(tinyxml2::XMLElement* element,
                                          KTArmatureData* armatureData, _DataInfo* info);
    static KTMovementBoneData* decodeMovementBone(tinyxml2::XMLElement* element,
                                                  tinyxml2::XMLElement* parentElement,
                                                  KTBoneData* boneData, _DataInfo* info);
    static KTFrameData* decodeFrame(tinyxml2::XMLElement* element,
                                    tinyxml2::XMLElement* parentFrameElement, KTBoneData* boneData,
                                    _DataInfo* info);
    static KTTextureData* decodeTexture(tinyxml2::XMLElement* element, _DataInfo* info);
    static KTContourData* decodeContour(tinyxml2::XMLElement* element, _DataInfo* info);

    // Version rule shared by both formats: a skew jump of more than half a turn between
    // neighbouring frames goes the short way.
    static void fixRotation(KTMovementBoneData* movementBoneData);
    // Ends a track counted by durations on a copy of its last frame, at the track's end.
    static void addClosingFrame(KTMovementBoneData* movementBoneData);

private:
    std::vector<std::string> m_configFiles;
};

} // namespace kite::extension
