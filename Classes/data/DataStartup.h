#pragma once

class SettingDomain;

// The data side of the opening scene. Its init calls readSaveData once; its loading step then
// calls createManagers, which also builds the robot field on a fresh install. Nothing writes a
// save row before readSaveData has read the file.
class DataStartup {
public:
    // Registers the readers of the managers' rows, opens the save file and reads every row, once
    // per save file: later calls do nothing.
    static void readSaveData();
    // Creates the data centre and the managers; builds and saves what a fresh install lacks.
    static void createManagers();
    // The sound switches as saved, read through the start-up path when nothing read them yet
    // (the lifecycle handlers may run before the opening scene).
    static SettingDomain& settings();
};
