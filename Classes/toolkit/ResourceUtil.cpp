#include "Classes/toolkit/ResourceUtil.h"

#include "Classes/toolkit/GameFiles.h"
#include "Classes/toolkit/PlatformBridge.h"
#include "kite/base/KTLog.h"
#include "kite/sprites/KTSpriteFrameCache.h"

ResourceUtil* ResourceUtil::getInstance() {
    static ResourceUtil* instance = new ResourceUtil();
    return instance;
}

std::string ResourceUtil::withFallback(const std::string& folder, const std::string& name,
                                       const char* fallback) {
    lastPath = folder + name;
    if (!GameFiles::exists(lastPath)) {
        // Not toasted: the game goes on with the error picture or sound.
        kite::KTLog("%s is not found!", lastPath.c_str());
        lastPath = fallback;
    }
    return lastPath;
}

std::string ResourceUtil::reportingMissing(const std::string& folder, const std::string& name) {
    lastPath = folder + name;
    if (!GameFiles::exists(lastPath)) {
        lastPath += " is not found!";
        PlatformBridge::get()->callNative("Show_Toast", lastPath);
    }
    return lastPath;
}

std::string ResourceUtil::getImagePath(const std::string& folder, const std::string& name) {
    return withFallback(folder, name, "images/error.png");
}

std::string ResourceUtil::getSoundPath(const std::string& folder, const std::string& name) {
    return withFallback(folder, name, "music/error.caf");
}

std::string ResourceUtil::getDataPath(const std::string& folder, const std::string& name) {
    return reportingMissing(folder, name);
}

std::string ResourceUtil::getParticlePath(const std::string& folder, const std::string& name) {
    return reportingMissing(folder, name);
}

std::string ResourceUtil::getDocPath(const std::string& folder, const std::string& name) {
    return reportingMissing(folder, name);
}

std::string ResourceUtil::getPlistPath(const std::string& folder, const std::string& name) {
    return reportingMissing(folder, name);
}

std::string ResourceUtil::getAnimationPath(const std::string& folder, const std::string& name) {
    return reportingMissing(folder, name);
}

void ResourceUtil::addSpriteFrames(const std::string& plistPath) {
    kite::KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath.c_str());
}
