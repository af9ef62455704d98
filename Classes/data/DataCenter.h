#pragma once

#include <map>
#include <memory>
#include <string>

#include "Classes/data/AppDomain.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/SettingDomain.h"
#include "Classes/data/UserDomain.h"

class BossWarDomain;
class CoinTicketShopLayer;
class CurRankDomain;
class DeckImageInfo;
class GameDataReader;
class GameInfoLayer;
class MainMenuLayer;
class MajorRole;
class MapLayer;
class PromoteLayer;
class ReadyLayer;
class ShopLayer;
class SkyLayer;
class SkyWarDomain;
class TopLayer;
class TopNode;
class UpdateLayer;

// The game's central data object: the player's records, the level and scenery tables, the UI
// texts, the purchase state, the saved counters and flags, and a pointer to each open screen so
// that screens and the run can reach each other. The data layer itself never asks which screen
// is open: wallet changes go to the WalletListener screens.
//
// Its construction registers the readers of its records' save rows and writes rows 311 and 308;
// the start-up read (DataStartup) builds it after the rows were read and before they are handed
// out.
//
// Screens set their pointer in their constructor and clear it in their destructor with
// `forget(this)`; the run's layers and hero do the same, so no pointer outlives its object.
class DataCenter {
public:
    static DataCenter* getInstance();
    // Drops the instance so that the next getInstance builds a fresh one.
    static void purgeInstance();

    ~DataCenter();
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    CurRankDomain* getCurRankDomain() { return curRankDomain.get(); }
    RankDomain* getCurRankData();
    int getItemLimitAddNum(int itemType) const;
    void setItemLimitAddNum(int itemType, int value);
    // Forgets every extra limit (the hero's set-up for a new run).
    void clearItemLimitAddNums() { itemLimitAddNums.clear(); }
    void pauseGame();
    void resumeGame();
    void postTopLayerMessage(int value);
    void onReturnToReady() {}
    void checkAppVersion();
    void loadPeoplePlists();
    void loadItemPlists();

    // Saves the current task (drawing one when there is none) and the achievements.
    void saveTaskAndAchieveProgress();

    void loadRankData();
    void loadDeckImageInfos();
    void loadMapImageInfos();
    // One rate pair, one NPC type rate, one NPC group of a level record; running is the running
    // value of the cumulative sequence.
    static rankItemInfo readRankItemInfo(GameDataReader& reader, int8_t& running);
    static int8_t readNpcTypeRate(GameDataReader& reader, int8_t& running);
    static NpcGroupInfo readNpcGroupInfo(GameDataReader& reader, int8_t& running);
    void loadBossWarData();
    void loadSkyWarData();
    void loadStringTable();
    std::string getText(const std::string& key) const;

    // Hands a reward to the wallet: 0 coins, 1 clothes, 2 prop levels, 3 tickets, 4 gift package
    // (sub 0 or 1), 5 relive of the hero (sub 0 or 1, only while a run is on screen).
    void grantReward(int type, int value, int sub, bool showTip);

    SettingDomain& getSettingDomain() { return settingDomain; }
    UserDomain& getUserDomain() { return userDomain; }
    AppDomain& getAppDomain() { return appDomain; }
    BossWarDomain* getBossWarDomain() { return bossWarDomain.get(); }
    SkyWarDomain* getSkyWarDomain() { return skyWarDomain.get(); }
    const std::map<int, std::unique_ptr<RankDomain>>& getRankMap() const { return rankMap; }
    // Adds a level definition (the table loader and tests use it); an id already present stays.
    void addRankData(std::unique_ptr<RankDomain> rank);
    const std::map<std::string, std::string>& getUiTexts() const { return uiTexts; }
    const std::map<int, std::unique_ptr<DeckImageInfo>>& getDeckMap() const { return deckMap; }
    // The scenery prop of an id, or null.
    const DeckImageInfo* getDeckImageInfo(int id) const;

    int getPayProductIndex() const { return payProductIndex; }
    void setPayProductIndex(int value) { payProductIndex = value; }
    bool getIsPaySucceed() const { return isPaySucceed; }
    void setIsPaySucceed(bool value) { isPaySucceed = value; }
    bool getIsPayBusy() const { return isPayBusy; }
    void setIsPayBusy(bool value) { isPayBusy = value; }
    bool getIsRestorePay() const { return isRestorePay; }
    void setIsRestorePay(bool value) { isRestorePay = value; }
    int getNextRunHp() const { return nextRunHp; }
    void setNextRunHp(int value) { nextRunHp = value; }
    int getPlayCount() const { return playCount; }
    void setPlayCount(int value) { playCount = value; }
    int getCoinShopOpener() const { return coinShopOpener; }
    void setCoinShopOpener(int value) { coinShopOpener = value; }
    int getStorySeen() const { return storySeen; }
    void setStorySeen(int value) { storySeen = value; }
    int getNoRecordRunCount() const { return noRecordRunCount; }
    void setNoRecordRunCount(int value) { noRecordRunCount = value; }
    const std::string& getSavedVersionNumber() const { return savedVersionNumber; }
    void setSavedVersionNumber(const std::string& value) { savedVersionNumber = value; }
    int getFirstBadgeSeen() const { return firstBadgeSeen; }
    void setFirstBadgeSeen(int value) { firstBadgeSeen = value; }
    int getSecondBadgeSeen() const { return secondBadgeSeen; }
    void setSecondBadgeSeen(int value) { secondBadgeSeen = value; }
    // The JSON texts of rows 305-307; the user record keeps them.
    const std::string& getClothesSaveText() const { return userDomain.getClothesSaveText(); }
    void setClothesSaveText(const std::string& text) { userDomain.setClothesSaveText(text); }
    const std::string& getPropsSaveText() const { return userDomain.getPropsSaveText(); }
    void setPropsSaveText(const std::string& text) { userDomain.setPropsSaveText(text); }
    const std::string& getPromoteItemsSaveText() const {
        return userDomain.getPromoteItemsSaveText();
    }
    void setPromoteItemsSaveText(const std::string& text) {
        userDomain.setPromoteItemsSaveText(text);
    }

    // Pointers to the run's layers, its hero and the open screens.
    MapLayer* getMapLayer() const { return mapLayer; }
    void setMapLayer(MapLayer* layer) { mapLayer = layer; }
    TopLayer* getTopLayer() const { return topLayer; }
    void setTopLayer(TopLayer* layer) { topLayer = layer; }
    SkyLayer* getSkyLayer() const { return skyLayer; }
    void setSkyLayer(SkyLayer* layer) { skyLayer = layer; }
    GameInfoLayer* getGameInfoLayer() const { return gameInfoLayer; }
    void setGameInfoLayer(GameInfoLayer* layer) { gameInfoLayer = layer; }
    MajorRole* getMajorRole() const { return majorRole; }
    void setMajorRole(MajorRole* hero) { majorRole = hero; }
    ShopLayer* getShopLayer() const { return shopLayer; }
    void setShopLayer(ShopLayer* layer) { shopLayer = layer; }
    // Where the shop places itself: 1 beside the ready screen's hero, which it dresses, 0 as a
    // pop-up; -1 until a screen that opens the shop chooses.
    int getShopMode() const { return shopMode; }
    void setShopMode(int value) { shopMode = value; }
    UpdateLayer* getUpdateLayer() const { return updateLayer; }
    void setUpdateLayer(UpdateLayer* layer) { updateLayer = layer; }
    PromoteLayer* getPromoteLayer() const { return promoteLayer; }
    void setPromoteLayer(PromoteLayer* layer) { promoteLayer = layer; }
    MainMenuLayer* getMainMenuLayer() const { return mainMenuLayer; }
    void setMainMenuLayer(MainMenuLayer* layer) { mainMenuLayer = layer; }
    ReadyLayer* getReadyLayer() const { return readyLayer; }
    void setReadyLayer(ReadyLayer* layer) { readyLayer = layer; }
    TopNode* getTopNode() const { return topNode; }
    void setTopNode(TopNode* node) { topNode = node; }
    CoinTicketShopLayer* getCoinTicketShopLayer() const { return coinTicketShopLayer; }
    void setCoinTicketShopLayer(CoinTicketShopLayer* layer) { coinTicketShopLayer = layer; }
    // Clears every pointer to an object that is going away. Safe to call for any object.
    void forget(const void* object);
    // Like forget, but does nothing when no instance exists (destructors at shutdown).
    static void forgetIfAlive(const void* object);

private:
    DataCenter();
    void registerRows();

    std::map<int, int> itemLimitAddNums;
    int payProductIndex = -1;
    bool isPaySucceed = false;
    int nextRunHp = 0;
    int playCount = 0;
    bool isPayBusy = true;
    bool isRestorePay = false;
    RankDomain* curRankData = nullptr;
    SettingDomain settingDomain;
    UserDomain userDomain;
    AppDomain appDomain;
    std::unique_ptr<BossWarDomain> bossWarDomain;
    std::unique_ptr<SkyWarDomain> skyWarDomain;
    MapLayer* mapLayer = nullptr;
    TopLayer* topLayer = nullptr;
    SkyLayer* skyLayer = nullptr;
    GameInfoLayer* gameInfoLayer = nullptr;
    MajorRole* majorRole = nullptr;
    ShopLayer* shopLayer = nullptr;
    int shopMode = -1;
    UpdateLayer* updateLayer = nullptr;
    PromoteLayer* promoteLayer = nullptr;
    MainMenuLayer* mainMenuLayer = nullptr;
    ReadyLayer* readyLayer = nullptr;
    TopNode* topNode = nullptr;
    CoinTicketShopLayer* coinTicketShopLayer = nullptr;
    int coinShopOpener = -1;
    int storySeen = 0;
    int noRecordRunCount = 0;
    std::string savedVersionNumber;
    int secondBadgeSeen = 0;
    int firstBadgeSeen = 0;
    std::unique_ptr<CurRankDomain> curRankDomain;
    std::map<int, std::unique_ptr<RankDomain>> rankMap;
    std::map<std::string, std::string> uiTexts;
    std::map<int, std::unique_ptr<DeckImageInfo>> deckMap;
};
