#pragma once

// The message types, one enumeration per receiving queue. Posters and consumers share these
// numbers; a consumer ignores the types of the other queues. Unscoped on purpose: they go straight
// into `Message::setType` and the consumers' switch on `Message::getType`.

// The heads-up display (TopLayer).
enum TopLayerMsg : int {
    TopLayerMsg_ReliveRefused = 0,  // the relive offer was refused: the run ends
    TopLayerMsg_OfferRelive = 1,    // the hero died: the relive offer opens
    TopLayerMsg_OfferFlashSale = 2, // every third death: the flash-sale offer opens
    TopLayerMsg_ReadyGo = 3,        // the ready/go countdown
    TopLayerMsg_HpChanged = 5,
    TopLayerMsg_StartShop = 6, // nothing posts it
    TopLayerMsg_SkyDuelWon = 9,
    TopLayerMsg_SkyDuelLost = 10,
    TopLayerMsg_SuperManTip = 11,
    TopLayerMsg_CoinShower = 20,
    TopLayerMsg_BonusPoints = 24, // intParam4: points for the bonus gauge
    TopLayerMsg_ItemTip = 26,     // intParam4: 3 magnet, 5 shield, 6 power
    TopLayerMsg_RuhuaBanner = 27,
    TopLayerMsg_ItemTimerStart = 30, // intParam4: timer slot; floatParam2: seconds, -1 no countdown
    TopLayerMsg_ItemTimerStop = 31,  // intParam4: timer slot
    // Nothing posts these; the display still handles them.
    TopLayerMsg_TaskCompleted = 32, // intParam4: task id
    TopLayerMsg_BossCoinBurst = 36,
    TopLayerMsg_BossExplosions = 37,
    TopLayerMsg_BossBroken = 38,
    TopLayerMsg_BossBottleBreak = 39,
    TopLayerMsg_BossCoinReward = 41,
    TopLayerMsg_CarryStarted = 61,
    TopLayerMsg_CarryEnded = 62,
};

// The run's map (MapLayer).
enum MapLayerMsg : int {
    MapLayerMsg_StartRunning = 4,
    MapLayerMsg_FlashScenery = 17,
    MapLayerMsg_LongFlashScenery = 18,
    MapLayerMsg_BossChaseStart = 22,
    MapLayerMsg_BossChaseEnd = 23,
    MapLayerMsg_LandingShake = 28,
    MapLayerMsg_ExplosionShake = 29, // floatParam1-3: duration, x strength, y strength
    MapLayerMsg_RunOver = 33,        // floatParam1: the hero's x
    MapLayerMsg_HeroReady = 34,
    MapLayerMsg_ShieldLost = 35,
    MapLayerMsg_AfterStart = 42, // posted 3 s after the start; nothing acts on it
    MapLayerMsg_BonusPhaseEnd = 43,
    MapLayerMsg_SuperManCruise = 44,
    MapLayerMsg_VehicleLeft = 63,
};

// The sky duel (SkyLayer).
enum SkyLayerMsg : int {
    SkyLayerMsg_StartDuel = 12,
    SkyLayerMsg_EnemyHit = 15,
};

// The ready screen (ReadyLayer): 45 plus the refresh kind of `ReadyLayer::postMessage`.
enum ReadyLayerMsg : int {
    ReadyLayerMsg_ViewBack = 45,
    ReadyLayerMsg_Nothing = 46,
    ReadyLayerMsg_SwapViews = 47,
    ReadyLayerMsg_OpenPackages = 48,
    ReadyLayerMsg_OpenActivities = 49,
    ReadyLayerMsg_OpenLottery = 50,
    ReadyLayerMsg_OpenCoinShop = 51,
    ReadyLayerMsg_OpenTicketShop = 52,
};

// The lottery of the gift packages (PackageLotteryLayer): one per prize, 53 plus the prize.
enum PackageLotteryMsg : int {
    PackageLotteryMsg_OneTicket = 53,
    PackageLotteryMsg_FiveTickets = 54,
    PackageLotteryMsg_TenTickets = 55,
    PackageLotteryMsg_Coins100 = 56,
    PackageLotteryMsg_Coins500 = 57,
    PackageLotteryMsg_Coins1000 = 58,
    PackageLotteryMsg_Coins3000 = 59,
    PackageLotteryMsg_NoPrize = 60,
};
