/*
 * Records ad and analytics calls by appending one compact JSON object per line to the platform
 * log. Each entry carries its kind and the std::time value at the moment of the call.
 */
#include "Classes/toolkit/AdAnalytics.h"

#include <json/json.h>

#include <cstdio>
#include <ctime>

#include "Classes/toolkit/GameFiles.h"
#include "kite/base/KTLog.h"

namespace {

// The file is opened, appended to and closed for each entry; if it cannot be opened, the entry is
// dropped and only a log message remains.
void appendLine(const Json::Value& entry) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::string line = Json::writeString(builder, entry) + "\n";
    std::string path = PlatformLog::path();
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        kite::KTLog("platform log %s cannot be opened", path.c_str());
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

} // namespace

std::string PlatformLog::path() {
    return GameFiles::writablePath() + "platform.log";
}

void AdBridge::showInterstitial(int location) {
    static const char* const kNames[] = {"Main Menu", "Pause", "Game Over"};
    // Out-of-range locations are dropped before anything is written.
    if (location < 0 || location > 2) {
        return;
    }
    Json::Value entry;
    entry["kind"] = "ad";
    entry["time"] = static_cast<Json::Int64>(std::time(nullptr));
    entry["interstitial"] = kNames[location];
    appendLine(entry);
}

void AnalyticsBridge::logEvent(const std::string& eventName, const std::string& parameter) {
    Json::Value entry;
    entry["kind"] = "event";
    entry["time"] = static_cast<Json::Int64>(std::time(nullptr));
    entry["event"] = eventName;
    // E.g. event "x" with parameter "y" gives "parameters":{"x":"y"}.
    entry["parameters"][eventName] = parameter;
    appendLine(entry);
}

// The instance is built on first use and never deleted.
ConnectionUtil* ConnectionUtil::getInstance() {
    static ConnectionUtil* instance = new ConnectionUtil();
    return instance;
}
