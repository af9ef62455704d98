#pragma once

#include <string>

#include "kite/platform/linux/KTApplication.h"

// The game's application: sets up the director and runs the first scene (the opening scene, a
// named screen or the engine demo when asked), and pauses and resumes the director and the sound
// with the lifecycle.
class AppDelegate : public kite::KTApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    // A named screen (ScreenScenes.h) to start on in place of the first scene.
    void setStartScreen(const std::string& name) { m_startScreen = name; }
    // The engine demo in place of the game's opening scene (--demo).
    void setShowDemo(bool demo) { m_showDemo = demo; }
    // The first scene is a run rather than the opening scene (--run).
    void setStartInRun(bool value) { m_startInRun = value; }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    bool m_startInRun = false;
    bool m_showDemo = false;
    std::string m_startScreen;
};
