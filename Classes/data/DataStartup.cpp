#include "Classes/data/DataStartup.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/RobotManager.h"
#include "Classes/data/SaveDatabase.h"

void DataStartup::readSaveData() {
    // Registered before the read: a manager row may come before anything created its manager.
    RobotManager::registerRowReader();
    SaveDatabase::getInstance()->readAllDataFromDB();
}

void DataStartup::createManagers() {
    DataCenter::getInstance();
    RobotManager::getInstance()->createRobots();
}
