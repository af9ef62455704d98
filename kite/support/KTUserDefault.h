#pragma once

#include <map>
#include <string>

namespace kite {

// Small settings kept across launches. Values live in memory and in a file in
// the writable folder, rewritten atomically whenever a value changes. Keys of
// the older "UserDefault.xml" file move over the first time they are used.
class KTUserDefault {
public:
    static KTUserDefault* sharedUserDefault();
    static void purgeSharedUserDefault();
    static bool isXMLFileExist();
    // The legacy file and the settings file, both in the writable folder.
    static const std::string& getXMLFilePath();
    static std::string getSettingsFilePath();

    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    void setIntegerForKey(const char* pKey, int value);

    // Text values (for example the per-install id); not part of the legacy file.
    std::string getStringForKey(const char* pKey, const std::string& defaultValue = "");
    void setStringForKey(const char* pKey, const std::string& value);

private:
    KTUserDefault();
    void load();
    void store(const std::string& key, const std::string& value);
    bool save();

    std::map<std::string, std::string> m_values;

    static KTUserDefault* s_sharedUserDefault;
};

} // namespace kite
