/*
 * Keeps settings as text in a string map, loaded from the settings file in the writable folder
 * when the shared instance is built. Every change rewrites the whole file atomically. Integer
 * reads and writes first look in the legacy XML file: a key found there is copied into the map,
 * removed from that file and saved. The legacy file is deleted once it has no entries left. The
 * legacy path must be set before isXMLFileExist is used, which sharedUserDefault and
 * getXMLFilePath ensure.
 */
#include "kite/support/KTUserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTPlatform.h"

using namespace tinyxml2;

namespace kite {

KTUserDefault* KTUserDefault::s_sharedUserDefault = nullptr;

namespace {

std::string s_xmlFilePath;
bool s_xmlFilePathInitialized = false;

const char* kSettingsFileName = "UserSettings.xml";

// The path is built once and rebuilt only after a purge clears the flag.
void initXMLFilePath() {
    if (!s_xmlFilePathInitialized) {
        s_xmlFilePath = KTFileUtils::sharedFileUtils()->getWritablePath() + "UserDefault.xml";
        s_xmlFilePathInitialized = true;
    }
}

// The legacy element for the key, or null. *doc receives the parsed document
// (to be deleted by the caller) whenever the file was there.
XMLElement* getXMLNodeForKey(const char* key, XMLDocument** doc) {
    *doc = nullptr;
    // Relies on s_xmlFilePath having been set by initXMLFilePath.
    if (!key || !KTUserDefault::isXMLFileExist())
        return nullptr;
    *doc = new XMLDocument(true, PRESERVE_WHITESPACE);
    unsigned long size = 0;
    unsigned char* data =
        KTFileUtils::sharedFileUtils()->getFileData(s_xmlFilePath.c_str(), "rb", &size);
    // *doc is already set here, so the caller still deletes the empty document.
    if (!data) {
        KTLog("can not read xml file");
        return nullptr;
    }
    (*doc)->Parse(reinterpret_cast<const char*>(data), size);
    delete[] data;

    XMLElement* root = (*doc)->FirstChildElement();
    if (!root) {
        KTLog("read root node error");
        return nullptr;
    }
    XMLElement* node = root->FirstChildElement();
    if (!node) {
        // Every key has moved over: the old file is no longer needed.
        remove(s_xmlFilePath.c_str());
        return nullptr;
    }
    // Compares element names with the key; the first match is returned.
    for (; node; node = node->NextSiblingElement()) {
        if (strcmp(node->Value(), key) == 0)
            return node;
    }
    return nullptr;
}

// Removes the element and writes the legacy file back; a failed write is only logged.
void deleteNode(XMLDocument* doc, XMLElement* node) {
    if (node->Parent())
        node->Parent()->DeleteChild(node);
    if (doc->SaveFile(s_xmlFilePath.c_str(), false) != XML_SUCCESS)
        KTLog("cannot rewrite %s", s_xmlFilePath.c_str());
}

} // namespace

KTUserDefault::KTUserDefault() {
    load();
}

// The legacy path is prepared before the instance exists, because integer reads need it.
KTUserDefault* KTUserDefault::sharedUserDefault() {
    initXMLFilePath();
    if (!s_sharedUserDefault)
        s_sharedUserDefault = new KTUserDefault();
    return s_sharedUserDefault;
}

void KTUserDefault::purgeSharedUserDefault() {
    // Everything is on disk already; the next access reloads it.
    delete s_sharedUserDefault;
    s_sharedUserDefault = nullptr;
    // Clearing the flag makes the next access compute the legacy path again.
    s_xmlFilePathInitialized = false;
}

bool KTUserDefault::isXMLFileExist() {
    FILE* fp = fopen(s_xmlFilePath.c_str(), "r");
    if (!fp)
        return false;
    fclose(fp);
    return true;
}

const std::string& KTUserDefault::getXMLFilePath() {
    initXMLFilePath();
    return s_xmlFilePath;
}

std::string KTUserDefault::getSettingsFilePath() {
    return KTFileUtils::sharedFileUtils()->getWritablePath() + kSettingsFileName;
}

// A missing file leaves the map empty, and a damaged file does the same with a log line. Entries
// without both a key and a value are skipped, and a repeated key keeps its last value. For
// example, <entry key="level" value="3"/> sets "level" to "3".
void KTUserDefault::load() {
    m_values.clear();
    std::string path = getSettingsFilePath();
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp)
        return;
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    XMLError error = doc.LoadFile(fp);
    fclose(fp);
    XMLElement* root = doc.FirstChildElement("settings");
    if (error != XML_SUCCESS || !root) {
        KTLog("settings file %s is damaged; starting from defaults", path.c_str());
        return;
    }
    for (XMLElement* entry = root->FirstChildElement("entry"); entry;
         entry = entry->NextSiblingElement("entry")) {
        const char* key = entry->Attribute("key");
        const char* value = entry->Attribute("value");
        if (key && value)
            m_values[key] = value;
    }
}

// Writes every entry in the map's key order and returns the result of the atomic write.
bool KTUserDefault::save() {
    XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.OpenElement("settings");
    for (const auto& [key, value] : m_values) {
        printer.OpenElement("entry");
        printer.PushAttribute("key", key.c_str());
        printer.PushAttribute("value", value.c_str());
        printer.CloseElement();
    }
    printer.CloseElement();
    return ktWriteFileAtomically(getSettingsFilePath(), printer.CStr());
}

void KTUserDefault::store(const std::string& key, const std::string& value) {
    auto it = m_values.find(key);
    // An unchanged value causes no file write; any other value rewrites the whole file.
    if (it != m_values.end() && it->second == value)
        return;
    m_values[key] = value;
    save();
}

int KTUserDefault::getIntegerForKey(const char* pKey) {
    return getIntegerForKey(pKey, 0);
}

// A legacy element with text is parsed with atoi, moved into the map and deleted from the legacy
// file. An element without text is deleted, and the lookup goes on in the map.
int KTUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
    XMLDocument* doc = nullptr;
    XMLElement* node = getXMLNodeForKey(pKey, &doc);
    if (node) {
        if (node->FirstChild()) {
            int value = atoi(node->FirstChild()->Value());
            setIntegerForKey(pKey, value);
            deleteNode(doc, node);
            delete doc;
            return value;
        }
        deleteNode(doc, node);
    }
    delete doc;

    // A null key gives the default and touches nothing.
    if (!pKey)
        return defaultValue;
    auto it = m_values.find(pKey);
    // The stored text goes through atoi, so "12abc" reads as 12 and non-numeric text reads as 0.
    return it == m_values.end() ? defaultValue : atoi(it->second.c_str());
}

void KTUserDefault::setIntegerForKey(const char* pKey, int value) {
    if (!pKey)
        return;
    // Any legacy copy is removed first; otherwise a later read would find the old legacy value
    // before the new one.
    XMLDocument* doc = nullptr;
    XMLElement* node = getXMLNodeForKey(pKey, &doc);
    if (node)
        deleteNode(doc, node);
    delete doc;
    store(pKey, std::to_string(value));
}

// String values are never looked up in the legacy file.
std::string KTUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
    if (!pKey)
        return defaultValue;
    auto it = m_values.find(pKey);
    return it == m_values.end() ? defaultValue : it->second;
}

void KTUserDefault::setStringForKey(const char* pKey, const std::string& value) {
    if (pKey)
        store(pKey, value);
}

} // namespace kite
