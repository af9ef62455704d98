/*
 * Holds the process-wide hooks pointer, which starts at a do-nothing default object and is never
 * null, and gives the default answers for native commands and sprite sheet loading.
 */
#include "Classes/toolkit/UiHooks.h"

#include "kite/base/KTLog.h"
#include "kite/sprites/KTSpriteFrameCache.h"

namespace {
UiHooks g_emptyHooks;
UiHooks* g_hooks = &g_emptyHooks;
} // namespace

UiHooks* UiHooks::get() {
    return g_hooks;
}

void UiHooks::set(UiHooks* hooks) {
    g_hooks = hooks ? hooks : &g_emptyHooks;
}

// Commands match by exact string. Show_Toast answers an empty string after logging its argument,
// and so does any command not listed, including an empty one.
std::string UiHooks::callNative(const std::string& command, const std::string& argument) {
    if (command == "Show_Toast") {
        kite::KTLog("%s", argument.c_str());
        return "";
    }
    if (command == "Get_GameId") {
        return "skyrun";
    }
    if (command == "Get_Version") {
        return "1.0";
    }
    if (command == "Get_VersionNumber") {
        return "1";
    }
    if (command == "Get_Channel") {
        return "linux";
    }
    return "";
}

void UiHooks::addSpriteFrames(const std::string& plistPath) {
    kite::KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath.c_str());
}
