/*
 * Fills the app's identity strings once by querying the platform bridge; platform is always "ios",
 * and language is "chinese" only when the bridge reports 1.
 */
#include "Classes/data/AppDomain.h"

#include "Classes/toolkit/PlatformBridge.h"

AppDomain::AppDomain() {
    PlatformBridge* bridge = PlatformBridge::get();
    gameId = bridge->callNative("Get_GameId", "");
    platform = "ios";
    language = bridge->currentLanguage() == 1 ? "chinese" : "english";
    version = bridge->callNative("Get_Version", "");
    versionNumber = bridge->callNative("Get_VersionNumber", "");
    channel = bridge->callNative("Get_Channel", "");
}
