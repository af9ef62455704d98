#pragma once

#include <rapidjson/document.h>

namespace kite::extension {

// Checked reads from a parsed JSON document, shared by the armature reader and the UI file
// readers: a missing member, a null, a value of the wrong type or an index out of range gives
// the default (or a null value), never an assertion inside rapidjson.
class JsonDictHelper {
public:
    static JsonDictHelper* getInstance();

    int getIntValue(const rapidjson::Value& root, const char* key, int def = 0);
    float getFloatValue(const rapidjson::Value& root, const char* key, float def = 0.0f);
    bool getBoolValue(const rapidjson::Value& root, const char* key, bool def = false);
    const char* getStringValue(const rapidjson::Value& root, const char* key,
                               const char* def = nullptr);
    int getArrayCount(const rapidjson::Value& root, const char* key, int def = 0);

    const rapidjson::Value& getSubValue(const rapidjson::Value& root, const char* key, int index);
    const rapidjson::Value& getSubValue(const rapidjson::Value& root, const char* key);
    const rapidjson::Value& getSubValue(const rapidjson::Value& root, int index);
    // The same element as getSubValue(root, key, index), under the name the readers use for
    // an array of objects.
    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key,
                                             int index);

    float getFloatFromArray(const rapidjson::Value& root, const char* key, int index,
                            float def = 0.0f);
    const char* getStringFromArray(const rapidjson::Value& root, const char* key, int index,
                                   const char* def = nullptr);
    bool hasMember(const rapidjson::Value& root, const char* key);
    bool isNotNull(const rapidjson::Value& value);
    // True only for an array that has an element at index.
    bool hasArrayItem(const rapidjson::Value& value, int index);

    // Parses text of the given length into doc; false on a parse error. Parsing is iterative,
    // so deep nesting cannot exhaust the stack.
    static bool parse(rapidjson::Document& doc, const char* text, size_t length);

private:
    // The member, or null when root is no object or lacks it.
    const rapidjson::Value* member(const rapidjson::Value& root, const char* key);
};

} // namespace kite::extension
