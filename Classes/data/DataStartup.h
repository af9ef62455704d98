#pragma once

// The data side of the opening scene. Its init calls readSaveData once; its loading step then
// calls createManagers, which also builds the robot field on a fresh install.
class DataStartup {
public:
    // Registers the readers of the managers' rows, opens the save file and reads every row.
    static void readSaveData();
    // Creates the data centre and the managers; builds and saves what a fresh install lacks.
    static void createManagers();
};
