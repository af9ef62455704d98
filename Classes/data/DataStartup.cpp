#include "Classes/data/DataStartup.h"

#include "Classes/data/AchieveManager.h"
#include "Classes/data/DailyLogManager.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/LotteryManager.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/RobotManager.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ShopManager.h"
#include "Classes/data/TaskManager.h"
#include "Classes/toolkit/AdAnalytics.h"

void DataStartup::readSaveData() {
    SaveDatabase* db = SaveDatabase::getInstance();
    if (db->hasBeenRead()) {
        return;
    }
    // Registered before the read: a manager row may come before anything created its manager.
    RobotManager::registerRowReader();
    AchieveManager::registerRowReader();
    TaskManager::registerRowReader();
    DailyLogManager::registerRowReader();
    PurchaseLedger::registerRowReader();
    // The data centre registers its records' readers as it is built: after the rows were read,
    // before they are handed out.
    db->readAllDataFromDB([] { DataCenter::getInstance(); });
    // Nothing writes while the rows are handed out: what a launch reads is what the last one
    // saved. The launch's own rows follow.
    db->write(DB_TOTAL_RANKING,
              toString(DataCenter::getInstance()->getUserDomain().getTotalRanking()));
}

void DataStartup::createManagers() {
    // The data centre writes rows as it is built: never before the save was read.
    readSaveData();
    DataCenter::getInstance();
    TaskManager::getInstance();
    AchieveManager::getInstance();
    DailyLogManager::getInstance();
    LotteryManager::getInstance();
    ItemShapeManager::getInstance();
    RobotManager::getInstance()->createRobots();
    ShopManager::getInstance();
    ConnectionUtil::getInstance();
    // Store purchases a crash kept from being handed over.
    PurchaseLedger::handOverLeftovers();
}

SettingDomain& DataStartup::settings() {
    readSaveData();
    return DataCenter::getInstance()->getSettingDomain();
}
