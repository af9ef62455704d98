#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Classes/data/AcquiredClothesDomain.h"
#include "Classes/data/AcquiredPropDomain.h"
#include "Classes/data/DataTypes.h"

// The player's saved profile: coins, tickets, best distance, worn and owned clothes, prop
// levels and promote items. Every change of a holding is written to its save row at once, and the
// screens listening to the wallet are told.
class UserDomain {
public:
    UserDomain();
    virtual ~UserDomain();
    UserDomain(const UserDomain&) = delete;
    UserDomain& operator=(const UserDomain&) = delete;

    // Takes the profile's rows (301-312 but the total ranking) of the start-up read.
    void registerRows();

    virtual int getStartFlag() const;
    virtual void setStartFlag(int value);
    virtual int getGoldCount() const;
    virtual void setGoldCount(int value);
    virtual int getDistance() const;
    virtual void setDistance(int value);
    virtual int getTotalRanking() const;
    virtual void setTotalRanking(int value);
    virtual int getSpareValue() const;
    virtual void setSpareValue(int value);
    virtual int getNewRecordAward() const;
    virtual void setNewRecordAward(int value);
    virtual int getTicket() const;
    virtual void setTicket(int value);
    virtual uint64_t getTicketGetTime() const;
    virtual void setTicketGetTime(uint64_t value);
    virtual int getIsCostFirstRelive() const;
    virtual void setIsCostFirstRelive(int value);
    virtual ClothType getNowClothType() const;
    virtual void setNowClothType(ClothType value);
    virtual std::string getAccessToken() const;
    virtual void setAccessToken(const std::string& value);

    // Lookups; a missing entry is created with count or level 0.
    int getClothesCount(ClothType type);
    int getPropLevel(PropType type);
    int getUserInfoPromoteItemAcqNum(int id);
    float getPropEffectValue(PropType type);

    void changeNowClothType(ClothType type);
    void updateTicketGetTime();
    bool useTicket();

    // The wallet: each change is refused when it would make the holding negative.
    bool addGoldCount(int amount);
    void changeClothesCount(ClothType type, int amount, bool save);
    bool changePropLevel(PropType type, int delta, bool save);
    bool addTicket(int amount);
    bool addUserInfoPromoteItemAcqNum(int id, int amount, bool save);

    void saveClothes();
    void saveProps();
    void savePromoteItems();
    void restoreClothes();
    void restoreProps();
    void restorePromoteItems();

    // The JSON texts of the clothes, props and promote-items rows as last saved or read.
    const std::string& getClothesSaveText() const { return clothesSaveText; }
    void setClothesSaveText(const std::string& text) { clothesSaveText = text; }
    const std::string& getPropsSaveText() const { return propsSaveText; }
    void setPropsSaveText(const std::string& text) { propsSaveText = text; }
    const std::string& getPromoteItemsSaveText() const { return promoteItemsSaveText; }
    void setPromoteItemsSaveText(const std::string& text) { promoteItemsSaveText = text; }

    const std::map<ClothType, AcquiredClothesDomain>& getOwnedClothes() const {
        return ownedClothes;
    }
    const std::map<PropType, AcquiredPropDomain>& getPropLevels() const { return propLevels; }
    const std::map<int, int>& getPromoteItems() const { return promoteItems; }

private:
    int startFlag = 1;
    int goldCount = 0;
    int distance = 0;
    int totalRanking = 0;
    int spareValue = 0;
    int newRecordAward = 0;
    int ticket = 3;
    uint64_t ticketGetTime = 0;
    int isCostFirstRelive = 0;
    ClothType nowClothType = ClothType_Default;
    std::map<ClothType, AcquiredClothesDomain> ownedClothes;
    std::map<PropType, AcquiredPropDomain> propLevels;
    std::map<int, int> promoteItems;
    std::string accessToken;
    std::string clothesSaveText;
    std::string propsSaveText;
    std::string promoteItemsSaveText;
};
