/*
 * Read-only holder of the app's identity strings: the constructor sets them all once and the
 * getters hand out only const references, so the values stay fixed for the object's life.
 */
#pragma once

#include <string>

// Platform and version information, asked of the platform bridge once.
class AppDomain {
public:
    AppDomain();

    const std::string& getGameId() const { return gameId; }
    const std::string& getPlatform() const { return platform; }
    const std::string& getLanguage() const { return language; }
    const std::string& getVersion() const { return version; }
    const std::string& getVersionNumber() const { return versionNumber; }
    const std::string& getChannel() const { return channel; }

private:
    std::string gameId;
    std::string platform;
    std::string language;
    std::string version;
    std::string versionNumber;
    std::string channel;
};
