/*
 * Helpers that the component serialize methods share. A record is a rapidjson value passed as
 * void*: its head gives the class name and file data, the file data gives a path and resource
 * kind, paths are resolved through the file utilities, and JSON files are read whole and then
 * parsed.
 */
#include "extensions/editor/Components/KTComRecord.h"

#include "extensions/editor/JsonDictHelper.h"
#include "kite/nodes/KTComponent.h"
#include "kite/platform/KTFileUtils.h"

namespace kite::extension {

bool readComRecordHead(KTComponent* component, const void* record, KTComRecordHead& head) {
    if (!record)
        return false;
    const auto& value = *static_cast<const rapidjson::Value*>(record);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const char* className = json->getStringValue(value, "classname");
    if (!className)
        return false;
    head.className = className;
    const char* name = json->getStringValue(value, "name");
    // The name is set before fileData is checked, so a record that lacks fileData still renames
    // the component.
    component->setName(name ? name : className);
    const rapidjson::Value& fileData = json->getSubValue(value, "fileData");
    if (!fileData.IsObject())
        return false;
    // head.fileData points into the record and is valid only while the record lives.
    head.fileData = &fileData;
    return true;
}

bool readComOwnFile(const KTComRecordHead& head, std::string& fullPath) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const char* path = json->getStringValue(*head.fileData, "path");
    if (!path)
        return false;
    // fullPath is filled even when the kind is not 0. A missing "resourceType" reads as -1 and is
    // refused.
    fullPath = comFullPath(path);
    return json->getIntValue(*head.fileData, "resourceType", -1) == 0;
}

std::string comFullPath(const char* name) {
    if (!name)
        return "";
    return KTFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

bool readComJsonFile(const char* path, rapidjson::Document& doc) {
    if (!path)
        return false;
    unsigned long size = 0;
    unsigned char* bytes = KTFileUtils::sharedFileUtils()->getFileData(path, "r", &size);
    // The caller owns the buffer from getFileData, and it is freed on every path.
    if (!bytes || size == 0 || bytes[0] == '\0') {
        delete[] bytes;
        return false;
    }
    // The text is copied so that the buffer can be freed before parsing.
    std::string text(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    return JsonDictHelper::parse(doc, text.c_str(), text.size());
}

} // namespace kite::extension
