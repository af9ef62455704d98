// Every screen a player reaches, each named screen and each popup kind, built over the generated
// bundle: the layout check (texts and figures neither overlap, leave the design area nor are cut
// by a clip; every task's text fits where a screen shows the drawn one), the blank check of its
// screenshot, and no text asked for by a key the string table lacks. The screenshots stay in the
// build's screens/ folder.
#include "layout/BlankCheck.h"
#include "menus/ScreenTestSupport.h"

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "Classes/data/PlatformFacade.h"
#include "Classes/data/ScreenHooks.h"
#include "Classes/data/ShopManager.h"
#include "Classes/data/Store.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/data/TaskManager.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "Classes/run/FlyNpc.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/run/TeachFlowManager.h"
#include "Classes/run/TeachMaskLayer.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/draw/KTRenderTexture.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureCache.h"
#include "layout/ScreenChecks.h"
#include "proj.linux/GameLinks.h"
#include "proj.linux/ScreenScenes.h"

using namespace kite;

namespace {

constexpr int kReliveProduct = 6;

// Screens whose art is still being redrawn: their problems are printed, not failed. One of them
// that passes fails, so the list only shrinks.
const std::set<std::string> kKnownFailing = {};

// What a picture of the bundle shows, whatever its size: of each of 8 x 8 cells, the mean
// colour weighted by cover, and the cover.
struct Look {
    std::array<float, 8 * 8 * 4> cells{};
};

bool lookOf(const std::string& path, Look& look) {
    blankcheck::Image image;
    if (!blankcheck::readPng(path, image))
        return false;
    const std::vector<uint8_t>& rgba = image.rgba;
    const int w = image.width, h = image.height;
    std::array<float, 8 * 8> count{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const int cell = (y * 8 / h) * 8 + x * 8 / w;
            const float a = p[3] / 255.0f;
            look.cells[cell * 4] += p[0] * a;
            look.cells[cell * 4 + 1] += p[1] * a;
            look.cells[cell * 4 + 2] += p[2] * a;
            look.cells[cell * 4 + 3] += p[3];
            count[cell] += 1;
        }
    for (int cell = 0; cell < 64; ++cell)
        for (int c = 0; c < 4; ++c)
            look.cells[cell * 4 + c] /= std::max(1.0f, count[cell]) * 255.0f;
    return true;
}

// How far two looks lie apart: the mean difference of their cells, 0 to 1.
float difference(const Look& a, const Look& b) {
    float sum = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        sum += std::fabs(a.cells[i] - b.cells[i]);
    return sum / static_cast<float>(a.cells.size());
}

class ScreenLayoutTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A launch of its own: no armature an earlier test loaded stays known without its
        // sheets, so the opening's preload loads each again.
        extension::KTArmatureDataManager::purge();
        // As the application joins the game at launch.
        RunScene::install();
        installGameLinks();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }

    // The story seen and the tutorial over: the main menu leads to the ready screen.
    void storySeen() {
        data.execOnDisk("insert or replace into db_sheet values(401,'1')");
        data.execOnDisk("insert or replace into db_sheet values(400,'1')");
    }

    void waitForPrompt(MainMenuLayer* menu) {
        for (int i = 0; i < 900 && !menu->getTipLabel()->isVisible(); ++i)
            frames(1);
    }
    ReadyLayer* toReady() {
        storySeen();
        MainMenuLayer* menu = openingToMainMenu();
        if (!menu)
            return nullptr;
        waitForPrompt(menu);
        closeDailyLog(menu);
        tap(menu->getTipLabel());
        ReadyLayer* ready = waitFor<ReadyLayer>();
        seconds(1.5f);
        return ready;
    }

    // Both checks on the running scene, and the texts asked for since the last check by a key
    // the string table lacks; the screenshot kept as screens/<screen>.png.
    std::vector<std::string> problemsOf(const std::string& screen) {
        frames(1);
        // The run's world scrolls by under the heads-up display; its signs are not laid out.
        std::vector<KTNode*> scenery;
        if (KTNode* world = DataCenter::getInstance()->getMapLayer())
            scenery.push_back(world);
        std::vector<std::string> found =
            screenchecks::checkRunningScene(screen, SKYRUN_LAYOUT_SHOTS, scenery);
        const std::string& text = logSoFar();
        for (const std::string& line :
             screenchecks::missingTexts(text.substr(std::min(logChecked, text.size())), screen))
            found.push_back(line);
        logChecked = text.size();
        return found;
    }
    void checkScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        const std::vector<std::string> found = problemsOf(screen);
        std::string all;
        for (const std::string& line : found)
            all += line + "\n";
        if (kKnownFailing.count(screen)) {
            std::printf("[ known ] %s\n%s", screen.c_str(), all.c_str());
            EXPECT_FALSE(found.empty()) << screen << " passes now: take it off the known list";
        } else {
            EXPECT_TRUE(found.empty()) << all;
        }
    }

    // The label on show with the text, or null.
    KTLabelTTF* labelShowing(const std::string& text, KTNode* node = nullptr) {
        if (!node)
            node = director->getRunningScene();
        if (!node || !node->isVisible())
            return nullptr;
        if (auto* label = dynamic_cast<KTLabelTTF*>(node); label && text == label->getString())
            return label;
        for (unsigned i = 0; i < node->getChildrenCount(); ++i)
            if (KTLabelTTF* found =
                    labelShowing(text, static_cast<KTNode*>(node->getChildren()->objectAtIndex(i))))
                return found;
        return nullptr;
    }
    // The screen shows the current task, drawn at random from the table: the layout check with
    // every task's text where the drawn one stands, each built as the screen builds its label.
    void checkEveryTask(const std::string& screen,
                        const std::function<KTLabelTTF*(const std::string&)>& build) {
        const auto& current = TaskManager::getInstance()->getCurrentTasks();
        ASSERT_FALSE(current.empty());
        KTLabelTTF* shown = labelShowing(current[0]->description);
        ASSERT_NE(shown, nullptr) << screen;
        KTNode* parent = shown->getParent();
        const int z = shown->getZOrder();
        shown->setVisible(false);
        const std::string* longest = &current[0]->description;
        auto place = [&](const std::string& text) {
            KTLabelTTF* label = build(text);
            if (label) {
                label->setAnchorPoint(shown->getAnchorPoint());
                label->setPosition(shown->getPosition());
                label->setColor(shown->getColor());
                parent->addChild(label, z);
            }
            return label;
        };
        for (const auto& [id, task] : TaskManager::getInstance()->getTasks()) {
            SCOPED_TRACE(task->description);
            KTLabelTTF* label = place(task->description);
            ASSERT_NE(label, nullptr);
            const std::vector<std::string> found = layoutcheck::checkScreen(
                director->getRunningScene(), screen + "-task" + std::to_string(id));
            EXPECT_TRUE(found.empty()) << found.front();
            label->removeFromParent();
            if (task->description.size() > longest->size())
                longest = &task->description;
        }
        // The longest text on show, with its screenshot.
        KTLabelTTF* label = place(*longest);
        ASSERT_NE(label, nullptr);
        checkScreen(screen + "-longest-task");
        label->removeFromParent();
        shown->setVisible(true);
    }

    // Every word the labels and pictures under a node say, one text a line.
    static std::string wordsUnder(KTNode* node) {
        layoutcheck::Collector collector(layoutcheck::bundleMarks());
        std::string words;
        for (const layoutcheck::TextBox& t : collector.collect(node))
            if (!t.words.empty())
                words += t.words + "\n";
        return words;
    }

    // The running scene drawn into a window of w x h (its layout made for that window), kept as
    // screens/<screen>.png; the pixels nothing was drawn on stay magenta.
    blankcheck::Image drawnAt(int w, int h, const std::string& screen) {
        KTRenderTexture* target = KTRenderTexture::create(w, h);
        blankcheck::Image img;
        if (!target)
            return img;
        target->beginWithClear(1, 0, 1, 1);
        director->getRunningScene()->visit();
        std::vector<ktColor4B> rows = kitetest::readPixels(0, 0, w, h);
        target->end();
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const ktColor4B& c = rows[size_t(h - 1 - y) * w + x];
                uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        screenchecks::writePng(std::string(SKYRUN_LAYOUT_SHOTS) + "/" + screen + ".png", img);
        return img;
    }

    size_t logChecked = 0;
};

TEST_F(ScreenLayoutTest, TitleDailyLogAndCutScene) {
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    hold(menu);
    // A fresh save has the first day's reward due: its board opens over the title.
    DailyLogLayer* daily = nullptr;
    for (int i = 0; i < 900 && !(daily = findOnStage<DailyLogLayer>()); ++i)
        frames(1);
    ASSERT_NE(daily, nullptr);
    seconds(1.0f);
    checkScreen("dailylog");
    closeDailyLog(menu);
    waitForPrompt(menu);
    checkScreen("title");
    tap(menu->getTipLabel());
    CGLayer* cut = waitFor<CGLayer>();
    ASSERT_NE(cut, nullptr);
    // The bubble speaks from the second key frame on.
    for (int i = 0; i < 900 && cut->getStepIndex() < 2; ++i)
        frames(1);
    seconds(0.5f);
    checkScreen("cutscene");
    // Tapped through, the story starts the first run; its pause dialog.
    for (int i = 0; i < 8 && !DataCenter::getInstance()->getTopLayer(); ++i) {
        tapAt(400, 240);
        seconds(0.5f);
    }
    seconds(3.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause-first-run");
}

// The game's own window is 1136 x 640, wider than the design: the title's and the story's
// backdrops cover all of it, edge to edge.
TEST_F(ScreenLayoutTest, TitleAndCutSceneCoverTheDefaultWindow) {
    ASSERT_NE(openingToMainMenu(), nullptr); // the opening loads both armatures
    GameTools::getInstance()->adaptToWindow(KTSize(1136, 640));
    const struct {
        const char* name;
        KTScene* (*build)();
    } screens[] = {{"title-1136x640", MainMenuLayer::scene}, {"cutscene-1136x640", CGLayer::scene}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        KTScene* scene = screen.build();
        ASSERT_NE(scene, nullptr);
        director->replaceScene(scene);
        seconds(1.0f);
        ASSERT_EQ(director->getRunningScene(), scene);
        const blankcheck::Image shot = drawnAt(1136, 640, screen.name);
        ASSERT_EQ(shot.width, 1136);
        std::set<int> bare; // columns with a pixel nothing was drawn on
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const uint8_t* p = &shot.rgba[(size_t(y) * shot.width + x) * 4];
                if (p[0] == 255 && p[1] == 0 && p[2] == 255)
                    bare.insert(x);
            }
        EXPECT_TRUE(bare.empty()) << bare.size() << " columns not covered, from x " << *bare.begin()
                                  << " to " << *bare.rbegin();
    }
}

TEST_F(ScreenLayoutTest, ReadyAndItsCoinAndTicketShop) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    checkScreen("ready");
    // The notice line scrolls through its band for 24 s: a moment in each third of the way.
    for (int moment = 1; moment <= 3; ++moment) {
        seconds(7.0f);
        checkScreen("ready-notice-" + std::to_string(moment));
    }
    // The settings folded out over the ready screen, and back.
    tap(ready->getTopBar()->getSettingItem());
    seconds(1.0f);
    ASSERT_TRUE(ready->getTopBar()->getIsSettingOpen());
    checkScreen("settings");
    tap(ready->getTopBar()->getSettingItem());
    seconds(1.0f);
    ASSERT_FALSE(ready->getTopBar()->getIsSettingOpen());
    user().addGoldCount(20000);
    tap(ready->getTopBar()->getTicketAddItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<CoinTicketShopLayer>(), nullptr);
    checkScreen("coinshop");
}

TEST_F(ScreenLayoutTest, Activities) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    tap(ready->getTopBar()->getActiveItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<ActiveLayer>(), nullptr);
    checkScreen("activities");
}

TEST_F(ScreenLayoutTest, BoostViewAndTheRunsPauseDialog) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    tap(ready->getStartItem());
    seconds(1.0f);
    checkScreen("boost");
    checkEveryTask("boost", ReadyLayer::createTaskLabel);
    tap(ready->getStartItem());
    seconds(6.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    checkScreen("run");
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause");
    checkEveryTask("pause", GameResultLayer::createTaskLabel);
}

// A task finished in the run: the stamp on the pause dialog keeps clear of the task's text.
TEST_F(ScreenLayoutTest, PauseDialogWithAFinishedTask) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    tap(ready->getStartItem());
    seconds(1.0f);
    tap(ready->getStartItem());
    seconds(6.0f);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    // The run counts the task's goal reached (the magnets eaten, the coins taken, ...).
    TaskManager* tasks = TaskManager::getInstance();
    ASSERT_FALSE(tasks->getCurrentTasks().empty());
    const TaskDomain& task = *tasks->getCurrentTasks()[0];
    tasks->addTaskProgress(task.type, std::max(1, task.target));
    ASSERT_TRUE(task.finished);
    tap(top->getPauseItem());
    seconds(1.0f);
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    checkScreen("pause-finished-task");
    checkEveryTask("pause-finished", GameResultLayer::createTaskLabel);
}

TEST_F(ScreenLayoutTest, NamedScreens) {
    for (const char* name : {"shop", "packages"}) {
        startData();
        KTScene* scene = createNamedScreen(name);
        ASSERT_NE(scene, nullptr) << name;
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        seconds(1.5f);
        checkScreen(name);
    }
}

// The shop's props each show a picture of their own; a prop the boost screen also sells before
// a run looks there as in the shop.
TEST_F(ScreenLayoutTest, ShopPropsShowTheirOwnPictures) {
    startData();
    KTScene* scene = createNamedScreen("shop");
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    seconds(1.5f);
    ShopLayer* shop = findOnStage<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    const auto& goods = ShopManager::getInstance()->propGoods;
    KTArray* cells = shop->getPropCells();
    ASSERT_EQ(cells->count(), goods.size());
    ASSERT_GE(goods.size(), 6u);
    std::vector<Look> looks(goods.size());
    for (size_t i = 0; i < goods.size(); ++i) {
        SCOPED_TRACE(goods[i]->description);
        // The goods' own picture stands on its cell.
        KTTexture2D* texture =
            KTTextureCache::sharedTextureCache()->addImage(goods[i]->image.c_str());
        const KTPoint at = static_cast<KTNode*>(cells->objectAtIndex(i))->getPosition();
        KTNode* container = shop->getPropsContainer();
        KTSprite* shown = nullptr;
        for (unsigned c = 0; c < container->getChildrenCount(); ++c) {
            auto* sprite = dynamic_cast<KTSprite*>(container->getChildren()->objectAtIndex(c));
            if (sprite && sprite->isVisible() && sprite->getTexture() == texture &&
                std::fabs(sprite->getPositionX() - at.x) < 0.5f &&
                std::fabs(sprite->getPositionY() - at.y) < 0.5f)
                shown = sprite;
        }
        ASSERT_NE(shown, nullptr) << goods[i]->image << " is not on its cell";
        ASSERT_TRUE(lookOf(
            KTFileUtils::sharedFileUtils()->fullPathForFilename(goods[i]->image.c_str()), looks[i]))
            << goods[i]->image;
    }
    // No two props look alike.
    std::string alike;
    for (size_t i = 0; i < goods.size(); ++i)
        for (size_t j = i + 1; j < goods.size(); ++j)
            if (difference(looks[i], looks[j]) < 0.04f)
                alike += goods[i]->description + " looks like " + goods[j]->description + "\n";
    EXPECT_TRUE(alike.empty()) << alike;
    // The boost screen's rows by goods: the dash at the start, the extra heart.
    const struct {
        int goodsId;
        const char* boostIcon;
    } boostRows[] = {{0, "itemDsc_001.png"}, {3, "itemDsc_003.png"}};
    for (const auto& row : boostRows) {
        SCOPED_TRACE(row.boostIcon);
        Look boost;
        ASSERT_TRUE(lookOf(KTFileUtils::sharedFileUtils()->fullPathForFilename(
                               ResourceUtil::getInstance()
                                   ->getImagePath("images/Scene/Promote/", row.boostIcon)
                                   .c_str()),
                           boost));
        auto it = std::find_if(goods.begin(), goods.end(),
                               [&](const auto& g) { return g->id == row.goodsId; });
        ASSERT_NE(it, goods.end());
        EXPECT_LT(difference(looks[it - goods.begin()], boost), 0.02f) << (*it)->description;
    }
}

// Each popup kind over the ready screen, as the screens open them.
TEST_F(ScreenLayoutTest, EveryPopupKind) {
    ReadyLayer* ready = toReady();
    ASSERT_NE(ready, nullptr);
    const char* names[] = {"relive", "flashsale", "awardbig", "awardsmall", "noticket",
                           "nocoin", "message",   "lottery",  "wait"};
    for (int kind = TipKind_Relive; kind <= TipKind_PurchaseWait; ++kind) {
        TipLayer* tip = TipLayer::create(kind, true, kind == TipKind_LotteryResult ? 1 : 0,
                                         kind == TipKind_Message ? "tip_string_buysucceed" : "");
        ASSERT_NE(tip, nullptr) << kind;
        director->getRunningScene()->addChild(tip, 100);
        seconds(1.5f);
        checkScreen(std::string("popup-") + names[kind]);
        tip->removeFromParentAndCleanup(true);
        frames(2);
    }
    // Every text the game shows as a message, each on its panel.
    for (const char* key : {"tip_string_proptoplevel", "tip_string_acqedclothes",
                            "tip_string_notforsale", "tip_string_savefailed"}) {
        TipLayer* tip = TipLayer::create(TipKind_Message, true, 0, key);
        ASSERT_NE(tip, nullptr) << key;
        director->getRunningScene()->addChild(tip, 100);
        seconds(1.5f);
        checkScreen(std::string("popup-message-") + (key + std::string("tip_string_").size()));
        tip->removeFromParentAndCleanup(true);
        frames(2);
    }
    // A key the string table lacks fails the check, though the popup shows an empty panel.
    TipLayer* blank = TipLayer::create(TipKind_Message, true, 0, "tip_no_such_text");
    ASSERT_NE(blank, nullptr);
    director->getRunningScene()->addChild(blank, 100);
    seconds(1.5f);
    const std::vector<std::string> found = problemsOf("popup-message-missing");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("\"tip_no_such_text\""), std::string::npos) << found[0];
}

// A launch over a save the game cannot write: the notice on the first menu screen.
TEST_F(ScreenLayoutTest, ReadOnlySaveNotice) {
    makeSaveReadOnly();
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    TipLayer* notice = nullptr;
    for (int i = 0; i < 120 && !(notice = findOnStage<TipLayer>()); ++i)
        frames(1);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTipText(), "tip_string_savefailed");
    seconds(0.6f);
    checkScreen("savenotice");
}

// The end of a run: the relive offer at a death (the first one guided by the tutorial's mask),
// then, refused, the run's result.
class RunEndLayoutTest : public ScreenLayoutTest {
protected:
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        startData();
        TeachFlowManager::getInstance()->setTeachOver(1);
        director->runWithScene(KTScene::create());
        GameTools::getInstance()->startGame(1);
        seconds(3.0f);
    }
};

TEST_F(RunEndLayoutTest, ReliveOfferAndResult) {
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    ASSERT_NE(map, nullptr);
    map->finishRun();
    seconds(1.5f);
    TipLayer* offer = findOnStage<TipLayer>();
    ASSERT_NE(offer, nullptr);
    // The first relive is guided: the tutorial's mask points at the continue button, its tip
    // over the offer.
    ASSERT_NE(findOnStage<TeachMaskLayer>(), nullptr);
    checkScreen("relive");
    // That relive is free: the board under the tip says so, and names no price.
    const std::string guided = wordsUnder(offer);
    EXPECT_NE(guided.find("免费"), std::string::npos) << guided;
    EXPECT_EQ(guided.find("¥"), std::string::npos) << guided;
    offer->onReliveContinue(nullptr);
    seconds(1.0f);
    // The second death of the run: the relive has its price, the store's.
    map->finishRun();
    seconds(1.5f);
    TipLayer* paid = findOnStage<TipLayer>();
    ASSERT_NE(paid, nullptr);
    ASSERT_EQ(paid->getTipType(), TipKind_Relive);
    EXPECT_EQ(findOnStage<TeachMaskLayer>(), nullptr);
    checkScreen("relive-paid");
    std::string price;
    for (const IOSProduct& product : SimulatedStore::getInstance()->getProducts())
        if (product.productIdentifier == C_IAP_Bridge::productIdentifier(kReliveProduct))
            price = product.localizedPrice;
    ASSERT_FALSE(price.empty());
    const std::string words = wordsUnder(paid);
    EXPECT_NE(words.find(price), std::string::npos) << words;
    EXPECT_EQ(words.find("免费"), std::string::npos) << words;
    for (int i = 0; i < 4 && !findOnStage<GameResultLayer>(); ++i) {
        if (TipLayer* tip = findOnStage<TipLayer>())
            tip->onClose(nullptr);
        seconds(1.0f);
    }
    ASSERT_NE(findOnStage<GameResultLayer>(), nullptr);
    seconds(2.5f);
    checkScreen("result");
}

// Each item the hero picks up that names itself in a tip: the tip slides in under the coin and
// metre counters, clear of them.
TEST_F(RunEndLayoutTest, EveryItemTip) {
    seconds(3.0f); // the run under way
    MajorRole* hero = getRunHero();
    ASSERT_NE(hero, nullptr);
    const struct {
        int kind;
        const char* name;
    } items[] = {
        {ItemType_Magnet, "magnet"}, {ItemType_Shield, "shield"}, {ItemType_PowerBottle, "power"}};
    for (const auto& item : items) {
        // As the collision pass hands on an item the hero touched.
        hero->applyItem(ItemManager::getInstance()->createItem(item.kind, false));
        seconds(0.5f);
        checkScreen(std::string("itemtip-") + item.name);
        seconds(4.0f); // gone again
    }
}

} // namespace

// The sky duel of a run's fourth flying hero: the enemy has the most hearts the table gives; then
// hits put their crosses on the hearts.
TEST_F(RunEndLayoutTest, SkyDuelBarWithAFullRowOfHearts) {
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    SkyLayer* sky = DataCenter::getInstance()->getSkyLayer();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(sky, nullptr);
    // Carried up to the top by the fourth flying hero: the map starts the duel.
    seconds(5.0f); // the run's own ready-go first
    map->superManCount = 4;
    map->isCarried = true;
    map->superManState = 1;
    seconds(4.0f);
    ASSERT_EQ(map->getSkyState(), 3);
    FlyNpc* enemy = sky->flyNpc;
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->heartsLeft,
              static_cast<int>(DataCenter::getInstance()->getSkyWarDomain()->getEnemyMaxHp()));
    checkScreen("skyduel");
    for (int hit = 0; hit < 3; ++hit) {
        enemy->changeState(3);
        seconds(0.5f);
    }
    checkScreen("skyduel-hits");
}
