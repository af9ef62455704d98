#pragma once

#include <rapidjson/document.h>

#include <string>

namespace kite {
class KTComponent;
} // namespace kite

namespace kite::extension {

// The head every component record shares: "classname" (required), "name" (set on the
// component, the class name when absent) and "fileData".
struct KTComRecordHead {
    std::string className;
    const rapidjson::Value* fileData = nullptr;
};

// False for a null record, a record without "classname" (component untouched) or without
// "fileData" (the name is set all the same).
bool readComRecordHead(KTComponent* component, const void* record, KTComRecordHead& head);

// The full path of a resource name; empty for none.
std::string comFullPath(const char* name);

// Reads the whole file at path and parses it into doc; false when nothing came back, the
// first byte is NUL or the text does not parse.
bool readComJsonFile(const char* path, rapidjson::Document& doc);

} // namespace kite::extension
