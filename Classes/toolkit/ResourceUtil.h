#pragma once

#include <string>

// Builds every resource path the game opens, checking that the file exists. Missing images and
// sounds fall back to the error files; for the other kinds the path followed by " is not found!"
// is toasted and handed back, so the caller's open fails on it.
class ResourceUtil {
public:
    static ResourceUtil* getInstance();

    std::string getImagePath(const std::string& folder, const std::string& name);
    std::string getSoundPath(const std::string& folder, const std::string& name);
    std::string getDataPath(const std::string& folder, const std::string& name);
    std::string getParticlePath(const std::string& folder, const std::string& name);
    std::string getDocPath(const std::string& folder, const std::string& name);
    std::string getPlistPath(const std::string& folder, const std::string& name);
    std::string getAnimationPath(const std::string& folder, const std::string& name);

    // Adds a sprite sheet's frames to the engine's frame cache.
    void addSpriteFrames(const std::string& plistPath);

private:
    ResourceUtil() = default;

    std::string withFallback(const std::string& folder, const std::string& name,
                             const char* fallback);
    std::string reportingMissing(const std::string& folder, const std::string& name);

    std::string lastPath;
};
