#pragma once

#include "kite/platform/linux/KTApplication.h"

// The game's application: sets up the director and runs the first scene (the opening scene, or
// the engine demo when asked), and
// pauses and resumes the director and the sound with the lifecycle.
class AppDelegate : public kite::KTApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The first scene is a run rather than the opening scene.
    void setStartInRun(bool value) { m_startInRun = value; }
    // The engine demo in place of the game's opening scene (--demo).
    void setShowDemo(bool demo) { m_showDemo = demo; }

private:
    bool m_startInRun = false;
    bool m_showDemo = false;
};
