#include "Classes/data/AppDomain.h"

#include "Classes/toolkit/UiHooks.h"

AppDomain::AppDomain() {
    UiHooks* hooks = UiHooks::get();
    gameId = hooks->callNative("Get_GameId", "");
    platform = "ios";
    language = hooks->currentLanguage() == 1 ? "chinese" : "english";
    version = hooks->callNative("Get_Version", "");
    versionNumber = hooks->callNative("Get_VersionNumber", "");
    channel = hooks->callNative("Get_Channel", "");
}
