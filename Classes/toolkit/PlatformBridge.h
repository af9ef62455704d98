#pragma once

#include <string>

#include "Classes/toolkit/Installable.h"

// The game's door to the platform's native commands and the device language. The default answers
// the version queries with the build's own values and logs toasts.
class PlatformBridge : public Installable<PlatformBridge> {
public:
    virtual ~PlatformBridge() = default;

    virtual std::string callNative(const std::string& command, const std::string& argument);
    // Device language code (1 is Chinese).
    virtual int currentLanguage() { return 0; }
};
