/*
 * Commands match exactly: Show_Toast logs its argument, the four Get_ queries answer fixed build
 * values, and every other command, like the toast, returns an empty string.
 */
#include "Classes/toolkit/PlatformBridge.h"

#include "kite/base/KTLog.h"

std::string PlatformBridge::callNative(const std::string& command, const std::string& argument) {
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
