/*
 * Checks the toolkit helpers: resource path lookup over files written by the data fixture, the
 * message record and its per-screen queues, and the random and whitespace helpers of the game
 * tools. ResourceUtil and GameTools are reached through getInstance, and the five screen queues
 * through static accessors, so their state carries from one test to the next. The fixture's hooks
 * record platform calls such as Show_Toast. The log is captured with kitetest around lookups whose
 * warning text is then searched.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "data/DataTestSupport.h"

using datatest::DataFixture;

namespace {

class ResourceUtilTest : public DataFixture {};

// Missing images and sounds resolve to a fixed error file in their own folder and raise no toast;
// only a warning goes to the log.
TEST_F(ResourceUtilTest, ImagesAndSoundsFallBackWithoutToast) {
    writeResource("music/eft_coin.mp3", "x");
    writeResource("images/Common/ok.png", "x");
    ResourceUtil* util = ResourceUtil::getInstance();
    ::kitetest::captureLog();
    EXPECT_EQ(util->getImagePath("images/Common/", "missing.png"), "images/error.png");
    EXPECT_EQ(util->getSoundPath("music/", "missing.mp3"), "music/error.caf");
    // The log is read right after the two misses, so it holds their warnings and not the output of
    // the successful lookups that follow.
    std::string log = ::kitetest::capturedLog();
    EXPECT_EQ(util->getImagePath("images/Common/", "ok.png"), "images/Common/ok.png");
    EXPECT_EQ(util->getSoundPath("music/", "eft_coin.mp3"), "music/eft_coin.mp3");
    EXPECT_EQ(hooks.count("Show_Toast"), 0);
    EXPECT_NE(log.find("Kite: images/Common/missing.png is not found!"), std::string::npos) << log;
}

TEST_F(ResourceUtilTest, OtherKindsToastTheMissingPathOnceAndReturnIt) {
    writeResource("data/db/taskData.dat", "x");
    ResourceUtil* util = ResourceUtil::getInstance();
    EXPECT_EQ(util->getDataPath("data/db/", "taskData.dat"), "data/db/taskData.dat");
    EXPECT_EQ(hooks.count("Show_Toast"), 0);

    using Builder = std::string (ResourceUtil::*)(const std::string&, const std::string&);
    const std::pair<Builder, const char*> builders[] = {
        {&ResourceUtil::getDataPath, "data/db/"},
        {&ResourceUtil::getParticlePath, "particles/"},
        {&ResourceUtil::getDocPath, "doc/"},
        {&ResourceUtil::getPlistPath, "images/Plist/"},
        {&ResourceUtil::getAnimationPath, "QorvEditor/Animation/CGLayer/"}};
    for (const auto& [builder, folder] : builders) {
        // The hook record is emptied on each pass, so the check that follows demands exactly one
        // toast from this builder alone.
        hooks.calls.clear();
        std::string expected = std::string(folder) + "absent.x is not found!";
        // For the data folder the call returns "data/db/absent.x is not found!": folder, name and
        // the suffix joined, rather than a usable path.
        EXPECT_EQ((util->*builder)(folder, "absent.x"), expected);
        EXPECT_EQ(hooks.calls, std::vector<std::string>{"Show_Toast:" + expected});
    }
}

TEST_F(ResourceUtilTest, EmptyPathCountsAsMissing) {
    // Folder and name are both empty, so the joined path is empty and the result is only the
    // suffix with its leading space.
    EXPECT_EQ(ResourceUtil::getInstance()->getDataPath("", ""), " is not found!");
    // The resource folder itself exists but is not a file.
    EXPECT_EQ(ResourceUtil::getInstance()->getImagePath("", ""), "images/error.png");
}

TEST(MessageTest, NewMessageReadsDefaults) {
    Message* m = Message::create();
    EXPECT_EQ(m->getType(), -1);
    // The six int parameters are OR-ed together, so a single check shows that every one of them
    // starts at zero.
    EXPECT_EQ(m->getIntParam1() | m->getIntParam2() | m->getIntParam3() | m->getIntParam4() |
                  m->getIntParam5() | m->getIntParam6(),
              0);
    EXPECT_EQ(m->getFloatParam1(), 0.0f);
    EXPECT_EQ(m->getFloatParam2(), 0.0f);
    EXPECT_EQ(m->getFloatParam3(), 0.0f);
    m->setType(MapLayerMsg_ExplosionShake);
    m->setFloatParam1(0.5f);
    m->setFloatParam3(10.0f);
    m->setIntParam6(6);
    EXPECT_EQ(m->getType(), MapLayerMsg_ExplosionShake);
    EXPECT_EQ(m->getFloatParam1(), 0.5f);
    EXPECT_EQ(m->getFloatParam3(), 10.0f);
    EXPECT_EQ(m->getIntParam6(), 6);
    delete m;
}

TEST(MessageTest, QueueIsFirstInFirstOut) {
    MessageQueue queue;
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_EQ(queue.size(), 0);
    // Pushed in this order; each message is deleted once popped, because the queue hands out the
    // raw pointer.
    for (int type : {TopLayerMsg_ItemTimerStart, TopLayerMsg_ItemTip, TopLayerMsg_ItemTimerStop}) {
        Message* m = Message::create();
        m->setType(type);
        queue.push(m);
    }
    EXPECT_EQ(queue.size(), 3);
    std::vector<int> order;
    while (Message* m = queue.pop()) {
        order.push_back(m->getType());
        delete m;
    }
    // The numbers are the values the three message types must have, in push order, so the queue
    // pops first in, first out.
    EXPECT_EQ(order, (std::vector<int>{30, 26, 31}));
    EXPECT_EQ(queue.size(), 0);
}

TEST(MessageTest, EachScreenHasItsOwnLastingQueue) {
    MessageQueue* queues[] = {MessageQueue::readyLayerQueue(), MessageQueue::skyLayerQueue(),
                              MessageQueue::packageLotteryLayerQueue(),
                              MessageQueue::topLayerQueue(), MessageQueue::mapLayerQueue()};
    // Every pair of the five accessors is compared, so no two screens share a queue.
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(queues[i], queues[j]);
    }
    // A second call returns the same queue, so messages stay there between calls.
    EXPECT_EQ(MessageQueue::mapLayerQueue(), queues[4]);
    Message* m = Message::create();
    m->setType(PackageLotteryMsg_NoPrize);
    MessageQueue::packageLotteryLayerQueue()->push(m);
    // A push to the lottery queue leaves the ready queue empty, and the pop hands back the very
    // pointer that was pushed.
    EXPECT_EQ(MessageQueue::readyLayerQueue()->size(), 0);
    Message* out = MessageQueue::packageLotteryLayerQueue()->pop();
    EXPECT_EQ(out, m);
    delete out;
}

TEST(GameToolsTest, RandomIntAndStripWhitespace) {
    GameTools* tools = GameTools::getInstance();
    // Equal bounds leave only one possible value.
    EXPECT_EQ(tools->randomInt(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        // Bounds given high first still give values from 3 to 9 inclusive over 200 draws.
        int v = tools->randomInt(9, 3);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 9);
    }
    // Newlines, tabs, carriage returns and spaces are all dropped, including the space inside the
    // quoted string.
    EXPECT_EQ(tools->stripWhitespace("[\n\t[ null, 1 ],\r\n [\"a b\"]\n]", 0),
              "[[null,1],[\"ab\"]]");
    EXPECT_EQ(tools->stripWhitespace("a b", 2), "a b");   // none at or after start
    // The blank at index 3 is at or after the start, so the blank at index 1 is removed as well,
    // giving "abc".
    EXPECT_EQ(tools->stripWhitespace("a b c", 3), "abc"); // one found: every blank goes
}

} // namespace
