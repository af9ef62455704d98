/*
 * Lookups on rapidjson values that never index a missing member. Every keyed getter goes through
 * member, which treats a null key, a non-object root, a missing key and an explicit JSON null
 * alike, and each getter returns the caller's default when the type does not match. The sub-value
 * getters return a reference to one shared static null value rather than a pointer, so lookups can
 * be chained and the result tested with IsNull. The helper itself is a function-local static
 * singleton.
 */
#include "extensions/editor/JsonDictHelper.h"

namespace kite::extension {

namespace {
const rapidjson::Value& nullValue() {
    // A static that lasts for the whole program, so the references handed out stay valid. It is
    // const and never changed.
    static const rapidjson::Value null;
    return null;
}
} // namespace

JsonDictHelper* JsonDictHelper::getInstance() {
    static JsonDictHelper instance;
    return &instance;
}

const rapidjson::Value* JsonDictHelper::member(const rapidjson::Value& root, const char* key) {
    if (!key || !root.IsObject())
        return nullptr;
    auto it = root.FindMember(key);
    // A member set to null counts as missing, so {"path": null} gives the default.
    if (it == root.MemberEnd() || it->value.IsNull())
        return nullptr;
    return &it->value;
}

int JsonDictHelper::getIntValue(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* v = member(root, key);
    if (v && v->IsInt())
        return v->GetInt();
    // A whole number written as a fraction ("3.0") still counts; anything else is the default.
    if (v && v->IsNumber()) {
        double d = v->GetDouble();
        // The range is checked before the cast: 3.0 gives 3, -2.5 truncates to -2, and 1e10 gives
        // the default.
        if (d >= -2147483648.0 && d <= 2147483647.0)
            return static_cast<int>(d);
    }
    return def;
}

float JsonDictHelper::getFloatValue(const rapidjson::Value& root, const char* key, float def) {
    const rapidjson::Value* v = member(root, key);
    // Integers are read as floats too; strings and bools give the default.
    return v && v->IsNumber() ? static_cast<float>(v->GetDouble()) : def;
}

bool JsonDictHelper::getBoolValue(const rapidjson::Value& root, const char* key, bool def) {
    const rapidjson::Value* v = member(root, key);
    if (v && v->IsBool())
        return v->GetBool();
    if (v && v->IsNumber())
        return v->GetDouble() != 0.0;
    return def;
}

const char* JsonDictHelper::getStringValue(const rapidjson::Value& root, const char* key,
                                           const char* def) {
    const rapidjson::Value* v = member(root, key);
    // The returned pointer belongs to the document and is valid only while the document lives.
    return v && v->IsString() ? v->GetString() : def;
}

int JsonDictHelper::getArrayCount(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* v = member(root, key);
    return v && v->IsArray() ? static_cast<int>(v->Size()) : def;
}

const rapidjson::Value& JsonDictHelper::getSubValue(const rapidjson::Value& root, const char* key,
                                                    int index) {
    const rapidjson::Value* v = member(root, key);
    if (!v)
        return nullValue();
    // The key comes first and then the index, for example ("armature_data", 0) gives that array's
    // first element. A value that is not an array gives the null value.
    return getSubValue(*v, index);
}

const rapidjson::Value& JsonDictHelper::getSubValue(const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* v = member(root, key);
    return v ? *v : nullValue();
}

const rapidjson::Value& JsonDictHelper::getSubValue(const rapidjson::Value& root, int index) {
    // Negative indices are rejected before the unsigned cast, so they cannot wrap around to large
    // indices.
    if (!root.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= root.Size())
        return nullValue();
    return root[static_cast<rapidjson::SizeType>(index)];
}

const rapidjson::Value& JsonDictHelper::getSubDictionary(const rapidjson::Value& root,
                                                         const char* key, int index) {
    return getSubValue(root, key, index);
}

float JsonDictHelper::getFloatFromArray(const rapidjson::Value& root, const char* key, int index,
                                        float def) {
    const rapidjson::Value& v = getSubValue(root, key, index);
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

const char* JsonDictHelper::getStringFromArray(const rapidjson::Value& root, const char* key,
                                               int index, const char* def) {
    const rapidjson::Value& v = getSubValue(root, key, index);
    return v.IsString() ? v.GetString() : def;
}

bool JsonDictHelper::parse(rapidjson::Document& doc, const char* text, size_t length) {
    // The iterative flag makes rapidjson parse without recursion, so deep nesting cannot overflow
    // the stack. Null text parses as empty input, which rapidjson reports as an error, so the
    // result is false.
    doc.Parse<rapidjson::kParseIterativeFlag>(text ? text : "", text ? length : 0);
    return !doc.HasParseError();
}

bool JsonDictHelper::hasMember(const rapidjson::Value& root, const char* key) {
    // Unlike member, this counts a member set to null as present.
    return key && root.IsObject() && root.HasMember(key);
}

bool JsonDictHelper::isNotNull(const rapidjson::Value& value) {
    return !value.IsNull();
}

bool JsonDictHelper::hasArrayItem(const rapidjson::Value& value, int index) {
    // The same bounds test that getSubValue applies to an index.
    return value.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < value.Size();
}

} // namespace kite::extension
