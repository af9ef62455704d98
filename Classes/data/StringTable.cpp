/*
 * Reads the UI string table from the bundle and turns its XML into a name-to-text map. The loader
 * reads the whole file through GameFiles, hands the bytes to the parser and frees them before
 * logging any failure.
 */
#include "Classes/data/StringTable.h"

#include <tinyxml2.h>

#include "Classes/toolkit/GameFiles.h"
#include "kite/base/KTLog.h"

bool loadStringTableFile(const std::string& path, std::map<std::string, std::string>& texts) {
    unsigned long size = 0;
    unsigned char* data = GameFiles::readAll(path, "rb", &size);
    if (!data) {
        kite::KTLog("string table %s could not be read, UI texts are empty", path.c_str());
        return false;
    }
    bool ok = parseStringTable(reinterpret_cast<const char*>(data), size, texts);
    delete[] data;
    if (!ok) {
        kite::KTLog("string table %s is malformed, UI texts are empty", path.c_str());
    }
    return ok;
}

bool parseStringTable(const char* data, size_t length, std::map<std::string, std::string>& texts) {
    // Whitespace is preserved, so leading, trailing and repeated spaces in a text reach the UI as
    // written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // An empty buffer is refused before parsing, and the map is only touched after a successful
    // parse, so a failure leaves it as it was.
    if (length == 0 || document.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        return false;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("string"); element;
         element = element->NextSiblingElement("string")) {
        const char* name = element->Attribute("name");
        if (!name) {
            continue;
        }
        const char* text = element->GetText();
        // Elements without a name are skipped above; an element with no text maps its name to an
        // empty string.
        texts.emplace(name, text ? text : "");
    }
    return true;
}
