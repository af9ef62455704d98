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

// The full path of "path" in the record's file data, for a file of its own (kind 0); false
// when there is no path or the kind is another.
bool readComOwnFile(const KTComRecordHead& head, std::string& fullPath);

// A new autoreleased component of class C after its init; null (deleted) when init fails.
template <class C>
C* ktCreateComponent() {
    auto* com = new C();
    if (!com->init()) {
        delete com;
        return nullptr;
    }
    com->autorelease();
    return com;
}

// The full path of a resource name; empty for none.
std::string comFullPath(const char* name);

// Reads the whole file at path and parses it into doc; false when nothing came back, the
// first byte is NUL or the text does not parse.
bool readComJsonFile(const char* path, rapidjson::Document& doc);

} // namespace kite::extension
