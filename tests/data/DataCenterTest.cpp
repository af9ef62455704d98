/*
 * Tests that DataCenter falls back to defaults when its data tables are missing, reads the
 * boss-war and sky-war tables written by GameDataWriter, and keeps per-item limits, the current
 * rank and the saved version number. They also check the gating of top-layer messages, the pause
 * and resume hooks, the clearing of registered pointers, and the order in which sprite sheets are
 * preloaded. Each test starts from DataFixture's empty folders and RecordingHooks, so toasts and
 * native calls can be counted through hooks.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "Classes/data/BossWarDomain.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "DataTestSupport.h"
#include "tools/dbwriter/GameDataWriter.h"

using datatest::DataFixture;

namespace {

class DataCenterTest : public DataFixture {
protected:
    // Fetches the singleton while the log is captured and then discarded, so the start-up messages
    // do not end up in a later capture.
    DataCenter* quietInstance() {
        ::kitetest::captureLog();
        DataCenter* dc = DataCenter::getInstance();
        ::kitetest::capturedLog();
        return dc;
    }
    // The fixture does not reset the top-layer queue, so this pops and deletes every queued
    // message until pop returns null, which lets size checks start from zero.
    static void drainTopQueue() {
        while (Message* m = MessageQueue::topLayerQueue()->pop())
            delete m;
    }
};

TEST_F(DataCenterTest, MissingTablesGiveLogLinesAndSafeDefaults) {
    ::kitetest::captureLog();
    DataCenter* dc = DataCenter::getInstance();
    std::string log = ::kitetest::capturedLog();
    EXPECT_NE(log.find("boosWarDate.dat not loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("string table doc/string_cn.xml is not found! could not be read"),
              std::string::npos)
        << log;
    // With no resource files at all, each of the four failed loads raises one toast, so any extra
    // or missing toast changes this count.
    EXPECT_EQ(hooks.count("Show_Toast"), 4); // level, boss-war, sky-war tables, string table
    EXPECT_EQ(dc->getBossWarDomain()->getFirstBossDistance(), 0);
    EXPECT_EQ(dc->getSkyWarDomain()->getDuelInterval(), 0);
    EXPECT_EQ(dc->getCurRankData(), nullptr);
    EXPECT_EQ(dc->getText("tip_string_nocoin"), "");
    // Every pay flag has a default before any purchase: no product index (-1), and busy set to
    // true.
    EXPECT_EQ(dc->getPayProductIndex(), -1);
    EXPECT_TRUE(dc->getIsPayBusy());
    EXPECT_EQ(dc->getCoinShopOpener(), -1);
    EXPECT_EQ(dc->getAppDomain().getVersionNumber(), "7");
    EXPECT_EQ(dc->getAppDomain().getLanguage(), "english");
    EXPECT_EQ(dc->getAppDomain().getPlatform(), "ios");
}

TEST_F(DataCenterTest, LoadsWarSettingsKeepingTheLastRecord) {
    // Three boss-war records, each 41 bytes: seven 4-byte fields, two ints and five single bytes
    // after a 2-byte record count. Only the last record (r = 3) should survive the load.
    GameDataWriter boss;
    boss.writeShort(3);
    for (int r = 1; r <= 3; ++r) {
        boss.writeInt(1000 * r)
            .writeInt(0)
            .writeInt(0)
            .writeFloat(1.5f)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0);
        // For r = 3 this writes 0x10000 + 2100 and 900; the gap maximum keeps only the low 16
        // bits, which gives 2100.
        boss.writeInt(0x10000 + 700 * r).writeInt(300 * r);
        for (int b = 0; b < 5; ++b)
            boss.writeByte(1);
    }
    // 2 + 3 * 41 = 125 bytes, checked here so that a change in the writer cannot shift the fields
    // unnoticed.
    ASSERT_EQ(boss.bytes().size(), 2u + 3 * 41);
    ASSERT_TRUE(boss.saveTo(resources + "data/db/boosWarDate.dat"));
    GameDataWriter sky;
    // One sky-war record of six ints and three floats. The third int, 200, comes back as -56 (200
    // - 256) because it is read as a signed byte.
    sky.writeShort(1).writeInt(10).writeInt(2).writeInt(200).writeInt(12).writeInt(3).writeInt(
        9000);
    sky.writeFloat(2.0f).writeFloat(1.0f).writeFloat(0.1f);
    ASSERT_TRUE(sky.saveTo(resources + "data/db/skyWarDate.dat"));

    DataCenter* dc = quietInstance();
    EXPECT_EQ(dc->getBossWarDomain()->getFirstBossDistance(), 3000);
    EXPECT_EQ(dc->getBossWarDomain()->getNpcGapMax(), 2100); // low 16 bits
    EXPECT_EQ(dc->getBossWarDomain()->getNpcGapMin(), 900);
    SkyWarDomain* s = dc->getSkyWarDomain();
    EXPECT_EQ(s->getHeroDuelHp(), 10);
    EXPECT_EQ(s->getEnemyBaseHp(), -56); // a byte above 127 reads negative
    EXPECT_EQ(s->getDuelInterval(), 9000);
    EXPECT_FLOAT_EQ(s->getEnemyMoveTimeStart(), 2.0f);
    EXPECT_FLOAT_EQ(s->getEnemyMoveTimeMin(), 1.0f);
    EXPECT_FLOAT_EQ(s->getEnemyMoveTimeStep(), 0.1f);
}

TEST_F(DataCenterTest, TruncatedWarTableKeepsTheRecordsReadSoFar) {
    GameDataWriter sky;
    // The count says two records, but only the first is whole (six ints and three floats). The 8
    // bytes that follow end partway through the second record.
    sky.writeShort(2).writeInt(10).writeInt(2).writeInt(20).writeInt(12).writeInt(3).writeInt(9000);
    sky.writeFloat(2.0f).writeFloat(1.0f).writeFloat(0.1f);
    sky.writeInt(99).writeInt(99); // the second record breaks off
    ASSERT_TRUE(sky.saveTo(resources + "data/db/skyWarDate.dat"));
    ::kitetest::captureLog();
    DataCenter* dc = DataCenter::getInstance();
    std::string log = ::kitetest::capturedLog();
    EXPECT_EQ(dc->getSkyWarDomain()->getHeroDuelHp(), 10);
    // The read that runs past the end logs a message and leaves the first record's values in
    // place.
    EXPECT_NE(log.find("passes the end"), std::string::npos) << log;
}

// The setter assigns: an insert that kept the first value ever written froze the props' and
// clothes' extra limits at their first run, so later upgrades never counted.
TEST_F(DataCenterTest, ItemLimitAddNumAssignsAndClears) {
    // A limit that was never set reads 0, a second set replaces the first, and clearing returns
    // every item to 0.
    DataCenter* dc = quietInstance();
    EXPECT_EQ(dc->getItemLimitAddNum(5), 0);
    dc->setItemLimitAddNum(5, 3);
    dc->setItemLimitAddNum(5, 7);
    EXPECT_EQ(dc->getItemLimitAddNum(5), 7);
    dc->clearItemLimitAddNums();
    EXPECT_EQ(dc->getItemLimitAddNum(5), 0);
}

TEST_F(DataCenterTest, CurRankDataIsLookedUpUntilFoundThenCached) {
    DataCenter* dc = quietInstance();
    // Two lookups with no matching rank both return null, so a failed lookup is not kept. Once a
    // rank with id 9999 is added, it is found and the same pointer comes back on each later call.
    EXPECT_EQ(dc->getCurRankData(), nullptr);
    EXPECT_EQ(dc->getCurRankData(), nullptr);
    auto rank = std::make_unique<RankDomain>();
    rank->setId(9999);
    RankDomain* raw = rank.get();
    dc->addRankData(std::move(rank));
    EXPECT_EQ(dc->getCurRankData(), raw);
    EXPECT_EQ(dc->getCurRankData(), raw);
}

TEST_F(DataCenterTest, VersionCheckWritesItsRowsOnlyOnAChange) {
    DataCenter* dc = quietInstance();
    ::kitetest::captureLog();
    dc->checkAppVersion();
    dc->checkAppVersion();
    std::string log = ::kitetest::capturedLog();
    // The first check writes row 2 with the platform's version "7". The search that starts past
    // that match must find no second insert of row 2, because the unchanged version writes
    // nothing.
    size_t first = log.find("insert ok. id:2 --- value:7");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("insert ok. id:2 ", first + 1), std::string::npos) << log;
    EXPECT_EQ(dc->getSavedVersionNumber(), "7");

    dc->setFirstBadgeSeen(1);
    // Changing the platform's answer to "8" makes the next check see a new version. That stores
    // "8" in row 2, resets rows 501 and 502 to "0" and clears the first-badge flag set just
    // before.
    hooks.versionNumber = "8";
    quietInstance()->checkAppVersion();
    EXPECT_EQ(dc->getFirstBadgeSeen(), 0);
    auto rows = rowsOnDisk();
    EXPECT_EQ(*rows[2], "8");
    EXPECT_EQ(*rows[501], "0");
    EXPECT_EQ(*rows[502], "0");
}

TEST_F(DataCenterTest, TopLayerMessageIsGatedByTutorialAndRunFlags) {
    DataCenter* dc = quietInstance();
    drainTopQueue();
    // With the default hooks (teach 0, teach flag off) nothing is posted.
    dc->postTopLayerMessage(5);
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 0);

    // Teach state 1 together with the rank's state flag B still keeps the message back.
    hooks.teach = 1;
    dc->getCurRankDomain()->setStateFlagB(true);
    dc->postTopLayerMessage(5);
    EXPECT_EQ(MessageQueue::topLayerQueue()->size(), 0);

    dc->getCurRankDomain()->setStateFlagB(false);
    hooks.teach = 0;
    hooks.teachFlag = true;
    // Teach state 0 with the teach flag set posts one bonus-points message, and the posted value
    // travels as integer parameter 4.
    dc->postTopLayerMessage(6);
    ASSERT_EQ(MessageQueue::topLayerQueue()->size(), 1);
    Message* m = MessageQueue::topLayerQueue()->pop();
    EXPECT_EQ(m->getType(), TopLayerMsg_BonusPoints);
    EXPECT_EQ(m->getIntParam4(), 6);
    delete m;
}

TEST_F(DataCenterTest, PauseAndResumeGoThroughTheRunHooks) {
    DataCenter* dc = quietInstance();
    dc->pauseGame();
    dc->resumeGame();
    // pauseGame maps to pauseRun. resumeGame maps to resumeRun followed by recoverHeroSpeed, in
    // that order.
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"pause", "resume", "recover"}));
}

TEST_F(DataCenterTest, ForgetClearsEveryPointerToAGoneObject) {
    DataCenter* dc = quietInstance();
    // Three stack buffers give three distinct addresses to register as layers and as the hero; the
    // casts only supply pointer values.
    alignas(8) char screenA[8], screenB[8], heroObject[8];
    dc->setMapLayer(reinterpret_cast<MapLayer*>(screenA));
    dc->setTopLayer(reinterpret_cast<TopLayer*>(screenB));
    // The top layer and the ready layer share one address, so a single forget must clear both and
    // leave the map layer alone.
    dc->setReadyLayer(reinterpret_cast<ReadyLayer*>(screenB));
    dc->setMajorRole(reinterpret_cast<MajorRole*>(heroObject));
    dc->forget(screenB);
    EXPECT_EQ(dc->getTopLayer(), nullptr);
    EXPECT_EQ(dc->getReadyLayer(), nullptr);
    EXPECT_NE(dc->getMapLayer(), nullptr);
    // The static form reaches the live instance's registrations. After purgeInstance there is no
    // instance, and the call must simply return.
    DataCenter::forgetIfAlive(heroObject);
    EXPECT_EQ(dc->getMajorRole(), nullptr);
    dc->forget(screenA);
    EXPECT_EQ(dc->getMapLayer(), nullptr);
    DataCenter::purgeInstance();
    DataCenter::forgetIfAlive(screenA); // no instance: nothing to do
}

// Each sheet's path goes to the engine's frame cache in order; missing ones are toasted and the
// preloading goes on.
TEST_F(DataCenterTest, PreloadsSpriteSheetsInOrder) {
    // Only the first item sheet exists, so its log line carries the bare path, and each of the
    // other 23 sheets raises a toast.
    writeResource("images/Plist/item/dunpai.plist", "x");
    DataCenter* dc = quietInstance();
    // Toasts from start-up are cleared, so the count below covers only the preloading.
    hooks.calls.clear();
    kitetest::captureLog();
    dc->loadPeoplePlists();
    dc->loadItemPlists();
    std::string log = kitetest::capturedLog();
    std::vector<std::string> sheets;
    for (size_t at = log.find("sprite sheet "); at != std::string::npos;
         at = log.find("sprite sheet ", at + 1)) {
        size_t end = log.find(" could not be read", at);
        // 13 is the length of "sprite sheet ". Each entry is the text between that prefix and "
        // could not be read".
        sheets.push_back(log.substr(at + 13, end - at - 13));
    }
    // 19 people sheets (0-18) come first, then 5 item sheets (19-23).
    ASSERT_EQ(sheets.size(), 24u) << log;
    EXPECT_EQ(sheets[0], "images/Plist/people/02.plist is not found!");
    EXPECT_EQ(sheets[18], "images/Plist/people/plane.plist is not found!");
    EXPECT_EQ(sheets[19], "images/Plist/item/dunpai.plist");
    EXPECT_EQ(sheets[23], "images/Plist/item/boompig.plist is not found!");
    EXPECT_EQ(hooks.count("Show_Toast"), 23);
}

} // namespace
