// Kept apart from DataCenter.cpp: the data centre itself includes no manager.
#include "Classes/data/AchieveManager.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/TaskManager.h"

void DataCenter::saveTaskAndAchieveProgress() {
    TaskManager* tasks = TaskManager::getInstance();
    tasks->ensureCurrentTask();
    tasks->saveTaskProgress();
    AchieveManager::getInstance()->saveAchieveProgress();
}
