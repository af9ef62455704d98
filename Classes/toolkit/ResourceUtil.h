#pragma once

#include <string>

namespace kite {
class KTSpriteFrame;
} // namespace kite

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

    // The picture NAME as a sprite frame: the frame of that name when a loaded sheet holds it
    // (sprites of one sheet draw together), else the whole file FOLDER + NAME, or the error
    // picture when that is missing. Null only when not even that loads.
    kite::KTSpriteFrame* getPictureFrame(const std::string& folder, const std::string& name);
    // The same for a path getImagePath gave: the frame named like the file, else the file.
    kite::KTSpriteFrame* getPictureFrameOfPath(const std::string& path);

private:
    ResourceUtil() = default;

    std::string withFallback(const std::string& folder, const std::string& name,
                             const char* fallback);
    std::string reportingMissing(const std::string& folder, const std::string& name);

    std::string lastPath;
};
