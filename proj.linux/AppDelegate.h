#pragma once

#include <string>

#include "kite/platform/linux/KTApplication.h"

// The game's application: sets up the director and runs the first scene, and
// pauses and resumes the director and the sound with the lifecycle.
class AppDelegate : public kite::KTApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    // A named screen (ScreenScenes.h) to start on in place of the first scene.
    void setStartScreen(const std::string& name) { m_startScreen = name; }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The first scene is a run rather than the demo.
    void setStartInRun(bool value) { m_startInRun = value; }

private:
    bool m_startInRun = false;
    std::string m_startScreen;
};
