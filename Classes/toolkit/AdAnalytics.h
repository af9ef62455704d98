#pragma once

#include <string>

#include "kite/base/KTObject.h"

// The ad-network and analytics clients of this platform: each call is appended as one JSON line
// to "platform.log" in the writable folder, so a person or a test can see what the game asked.

// Asks the ad-network client for an interstitial at location 0 "Main Menu", 1 "Pause" or
// 2 "Game Over"; any other location makes no call.
class AdBridge {
public:
    void showInterstitial(int location);
};

class AdFacade {
public:
    void showInterstitial(int location) { m_bridge.showInterstitial(location); }

private:
    AdBridge m_bridge;
};

// Logs an event whose one parameter has the event name as key and the text as value.
class AnalyticsBridge {
public:
    void logEvent(const std::string& eventName, const std::string& parameter);
};

class AnalyticsFacade {
public:
    void logEvent(const std::string& eventName, const std::string& parameter) {
        m_bridge.logEvent(eventName, parameter);
    }

private:
    AnalyticsBridge m_bridge;
};

namespace PlatformLog {
// The log file the clients append to.
std::string path();
} // namespace PlatformLog

class ConnectionUtil : public kite::KTObject {
public:
    static ConnectionUtil* getInstance();
};
