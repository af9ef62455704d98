/*
 * Both path builders store their result in lastPath and return a copy, so each call overwrites
 * what the previous one left. Picture frames are looked up first in the engine's sprite frame
 * cache by bare file name and, failing that, made from a texture loaded from the file.
 */
#include "Classes/toolkit/ResourceUtil.h"

#include "Classes/toolkit/GameFiles.h"
#include "Classes/toolkit/PlatformBridge.h"
#include "kite/base/KTLog.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

ResourceUtil* ResourceUtil::getInstance() {
    static ResourceUtil* instance = new ResourceUtil();
    return instance;
}

std::string ResourceUtil::withFallback(const std::string& folder, const std::string& name,
                                       const char* fallback) {
    // Example: folder "particles/" and name "yanhua.plist" give "particles/yanhua.plist"; the
    // folder must bring its own trailing slash.
    lastPath = folder + name;
    if (!GameFiles::exists(lastPath)) {
        // Not toasted: the game goes on with the error picture or sound.
        kite::KTLog("%s is not found!", lastPath.c_str());
        // The fallback is returned unchecked; if the error file is missing too, the open fails on
        // it.
        lastPath = fallback;
    }
    return lastPath;
}

std::string ResourceUtil::reportingMissing(const std::string& folder, const std::string& name) {
    lastPath = folder + name;
    if (!GameFiles::exists(lastPath)) {
        lastPath += " is not found!";
        // The toast goes through whatever PlatformBridge is installed; the default only logs it.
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

namespace {

kite::KTSpriteFrame* frameOfFile(const std::string& path) {
    // The frame spans the whole texture, from (0, 0) to its content size; an image that will not
    // load gives null.
    kite::KTTexture2D* texture = kite::KTTextureCache::sharedTextureCache()->addImage(path.c_str());
    if (!texture)
        return nullptr;
    kite::KTSize size = texture->getContentSize();
    return kite::KTSpriteFrame::createWithTexture(texture,
                                                  kite::KTRect(0, 0, size.width, size.height));
}

} // namespace

kite::KTSpriteFrame* ResourceUtil::getPictureFrame(const std::string& folder,
                                                   const std::string& name) {
    kite::KTSpriteFrame* frame =
        kite::KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    // A cache hit needs no file; on a miss getImagePath substitutes the error picture for a
    // missing file.
    return frame ? frame : frameOfFile(getImagePath(folder, name));
}

kite::KTSpriteFrame* ResourceUtil::getPictureFrameOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    // Only the part after the last slash names the cached frame: "images/ui/btn.png" looks up
    // "btn.png", and a path without a slash is used whole.
    const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    kite::KTSpriteFrame* frame =
        kite::KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return frame ? frame : frameOfFile(path);
}
