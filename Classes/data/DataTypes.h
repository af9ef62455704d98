#pragma once

// Enumerations that key the player's holdings, the save rows and the level data.

// Costume of the hero, 0-18; 0 is the hero's own dress, 2-18 can be owned.
enum ClothType : int {
    ClothType_Default = 0,
    ClothType_FirstOwned = 2,
    ClothType_Last = 18,
};

// Upgradeable props, 1-8, each with a level 0-20.
enum PropType : int {
    PropType_First = 1,
    PropType_Last = 8,
};

constexpr int kPropMaxLevel = 20;
constexpr int kClothesForGood = 999;
// Promote items are saved for the ids 0-14.
constexpr int kPromoteItemLast = 14;

enum ItemType : int {
    ItemType_Coin = 0,
    ItemType_BigCoin = 1,
    ItemType_Heart = 2,
    ItemType_Magnet = 3,
    ItemType_Clothes = 4,
    ItemType_Shield = 5,
    ItemType_PowerBottle = 6,
    ItemType_LowObstacle = 7,
    ItemType_HighObstacle = 8,
    ItemType_Empty = 9,
    ItemType_Obstacle = 10,
    ItemType_BombPig = 11,
    ItemType_ChargeBoost = 12,
    ItemType_CoinBoost = 13,
    ItemType_ThirdBoost = 14,
};

enum MapType : int {
    MapType_City = 0,
    MapType_Sea = 1,
    MapType_Hill = 2,
    MapType_Sky = 3,
};

// Kinds of non-player characters, 0-10.
enum NPC_TYPE : int {
    NPC_TYPE_First = 0,
    NPC_TYPE_Last = 10,
};

// Ids of the rows of the save database.
enum DB_ID : int {
    DB_MUSIC_ON = 0,
    DB_SOUND_ON = 1,
    DB_VERSION_NUMBER = 2,
    DB_ACHIEVE_PROGRESS = 100,
    DB_TASK_PROGRESS = 200,
    DB_DAILY_SERIES_DAY = 300,
    DB_GOLD_COUNT = 301,
    DB_ACCESS_TOKEN = 302,
    DB_NEW_RECORD_AWARD = 303,
    DB_DISTANCE = 304,
    DB_CLOTHES = 305,
    DB_PROPS = 306,
    DB_PROMOTE_ITEMS = 307,
    DB_TOTAL_RANKING = 308,
    DB_NOW_CLOTH_TYPE = 309,
    DB_TICKET = 310,
    DB_TICKET_GET_TIME = 311,
    DB_COST_FIRST_RELIVE = 312,
    DB_DAILY_LAST_LOG_DAY = 313,
    // Store purchases not yet handed over: product indices separated by ",".
    DB_PENDING_PURCHASE = 320,
    DB_TEACH_STATE = 400,
    DB_STORY_SEEN = 401,
    DB_TEACH_STEP = 402,
    DB_TEACH_VALUE = 403,
    DB_NO_RECORD_RUN_COUNT = 500,
    DB_FIRST_BADGE_SEEN = 501,
    DB_SECOND_BADGE_SEEN = 502,
    DB_UNUSED_503 = 503,
    DB_ROBOTS = 600,
};

// Every row id above, for looking saved rows up one by one.
inline constexpr DB_ID kSavedRowIds[] = {
    DB_MUSIC_ON,
    DB_SOUND_ON,
    DB_VERSION_NUMBER,
    DB_ACHIEVE_PROGRESS,
    DB_TASK_PROGRESS,
    DB_DAILY_SERIES_DAY,
    DB_GOLD_COUNT,
    DB_ACCESS_TOKEN,
    DB_NEW_RECORD_AWARD,
    DB_DISTANCE,
    DB_CLOTHES,
    DB_PROPS,
    DB_PROMOTE_ITEMS,
    DB_TOTAL_RANKING,
    DB_NOW_CLOTH_TYPE,
    DB_TICKET,
    DB_TICKET_GET_TIME,
    DB_COST_FIRST_RELIVE,
    DB_DAILY_LAST_LOG_DAY,
    DB_PENDING_PURCHASE,
    DB_TEACH_STATE,
    DB_STORY_SEEN,
    DB_TEACH_STEP,
    DB_TEACH_VALUE,
    DB_NO_RECORD_RUN_COUNT,
    DB_FIRST_BADGE_SEEN,
    DB_SECOND_BADGE_SEEN,
    DB_UNUSED_503,
    DB_ROBOTS,
};
