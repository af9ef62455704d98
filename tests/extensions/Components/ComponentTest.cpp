// Components made from their records: the attribute store, the controller's input switches
// and the render component's nodes, over files the tests write.
#include "extensions/ArmatureTestSupport.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <list>

#include "extensions/editor/Components/KTComAttribute.h"
#include "extensions/editor/Components/KTComController.h"
#include "extensions/editor/Components/KTComRender.h"
#include "extensions/editor/JsonDictHelper.h"
#include "kite/input/AccelerometerDispatcher.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTargetedTouchHandler.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/sprites/KTSprite.h"
#include "kite/tilemaps/KTTMXTiledMap.h"

using namespace kite;
using namespace kite::extension;
using spritestest::writeText;

namespace {

// Builds on the armature fixture, so two.png, two.plist and two.ExportJson already sit in the
// resource folder for the render tests.
class ComponentTest : public armaturetest::ArmatureGLTest {
protected:
    // A parsed record; it lives as long as the test.
    void* record(const char* json) {
        // A std::list keeps every earlier document at the same address as new ones are added. With
        // a vector, growth would move them and leave the pointers already passed to components
        // dangling.
        docs.emplace_back();
        docs.back().Parse(json);
        // EXPECT rather than ASSERT, because the helper returns a value. A bad record still
        // reaches the component and the test goes on.
        EXPECT_FALSE(docs.back().HasParseError()) << json;
        return &docs.back();
    }
    std::list<rapidjson::Document> docs;
};

} // namespace

TEST_F(ComponentTest, AttributeRecordHeadAndFile) {
    KTComAttribute* com = KTComAttribute::create();
    ASSERT_NE(com, nullptr);
    EXPECT_STREQ(com->getName(), "KTComAttribute");
    ASSERT_NE(com->getDict(), nullptr);
    EXPECT_FALSE(com->serialize(nullptr));

    // Without a classname the record is refused and the name stays unchanged.
    EXPECT_FALSE(com->serialize(record(R"({"name": "ignored"})")));
    EXPECT_STREQ(com->getName(), "KTComAttribute");
    EXPECT_FALSE(com->serialize(record(R"({"classname": "KTComAttribute"})")));
    EXPECT_STREQ(com->getName(), "KTComAttribute");
    // A "name" field sets the name even when the record is refused for lacking file data. A record
    // with only a classname, as on the next line, falls back to the classname as its name.
    EXPECT_FALSE(com->serialize(record(R"({"classname": "KTAttr", "name": "stats"})")));
    EXPECT_STREQ(com->getName(), "stats");
    EXPECT_FALSE(
        com->serialize(record(R"({"classname": "KTAttr", "fileData": {"resourceType": 0}})")));
    EXPECT_STREQ(com->getName(), "KTAttr");
    writeText(path("a.json"), R"({"speed": 3.5, "tag": "hero", "lives": [1, 2]})");
    // Kind 1 file data is refused and loads nothing into the document.
    EXPECT_FALSE(com->serialize(
        record(R"({"classname": "KTAttr", "fileData": {"path": "a.json", "resourceType": 1}})")));
    EXPECT_FALSE(com->getDocument().IsObject());

    // A missing file is accepted; the document stays empty.
    EXPECT_TRUE(com->serialize(record(
        R"({"classname": "KTAttr", "fileData": {"path": "none.json", "resourceType": 0}})")));
    EXPECT_FALSE(com->getDocument().IsObject());

    // Only a kind 0 record naming an existing file both succeeds and fills the document, which is
    // then read through JsonDictHelper.
    EXPECT_TRUE(com->serialize(
        record(R"({"classname": "KTAttr", "fileData": {"path": "a.json", "resourceType": 0}})")));
    JsonDictHelper* json = JsonDictHelper::getInstance();
    EXPECT_FLOAT_EQ(json->getFloatValue(com->getDocument(), "speed"), 3.5f);
    EXPECT_STREQ(json->getStringValue(com->getDocument(), "tag"), "hero");
    EXPECT_EQ(json->getArrayCount(com->getDocument(), "lives"), 2);
}

TEST_F(ComponentTest, AttributeParseRefusesEmptyAndBrokenFiles) {
    KTComAttribute* com = KTComAttribute::create();
    // The length 9 is needed because the text begins with a NUL byte. The const char* constructor
    // would stop there and write an empty file. Nine counts the NUL plus the eight characters of
    // {"a": 1}.
    writeText(path("nul.json"), std::string("\0{\"a\": 1}", 9));
    writeText(path("broken.json"), R"({"a": )");
    writeText(path("empty.json"), "");
    EXPECT_FALSE(com->parse(path("nul.json").c_str()));
    EXPECT_FALSE(com->parse(path("broken.json").c_str()));
    EXPECT_FALSE(com->parse(path("empty.json").c_str()));
    // The failed parses, including a null path, leave the document as a non-object.
    EXPECT_FALSE(com->parse(nullptr));
    EXPECT_FALSE(com->getDocument().IsObject());
}

TEST_F(ComponentTest, ControllerTouchSwitches) {
    KTTouchDispatcher* touches = KTDirector::sharedDirector()->getTouchDispatcher();
    // Both counts are recorded first, so the checks measure only this component's change whatever
    // other handlers are already registered.
    unsigned standard = touches->standardHandlerCount();
    unsigned targeted = touches->targetedHandlerCount();

    KTComController* com = KTComController::create();
    ASSERT_NE(com, nullptr);
    EXPECT_STREQ(com->getName(), "KTComController");
    // Unlike the attribute component, the controller accepts a null record.
    EXPECT_TRUE(com->serialize(nullptr));
    // Setting a priority while touch is disabled registers nothing.
    com->setTouchPriority(5);
    EXPECT_EQ(touches->findHandler(com), nullptr);

    // Enabling twice adds one handler. In standard mode it is registered at priority 0, not the
    // stored 5.
    com->setTouchEnabled(true);
    com->setTouchEnabled(true);
    EXPECT_EQ(touches->standardHandlerCount(), standard + 1);
    ASSERT_NE(touches->findHandler(com), nullptr);
    EXPECT_EQ(touches->findHandler(com)->getPriority(), 0);

    // Mode 1 moves the handler from the standard list to the targeted one. It now carries the
    // stored priority 5 and swallows touches, and ktTouchBegan claims a touch even with null
    // arguments.
    com->setTouchMode(1);
    EXPECT_EQ(touches->standardHandlerCount(), standard);
    EXPECT_EQ(touches->targetedHandlerCount(), targeted + 1);
    auto* handler = dynamic_cast<KTTargetedTouchHandler*>(touches->findHandler(com));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 5);
    EXPECT_TRUE(handler->isSwallowsTouches());
    EXPECT_TRUE(com->ktTouchBegan(nullptr, nullptr));

    // Setting the same priority keeps the same handler object. A new value re-registers it, so the
    // handler found afterwards reports -3.
    com->setTouchPriority(5); // unchanged: stays registered as it is
    EXPECT_EQ(touches->findHandler(com), handler);
    com->setTouchPriority(-3);
    EXPECT_EQ(touches->findHandler(com)->getPriority(), -3);

    com->setTouchEnabled(false);
    EXPECT_EQ(touches->findHandler(com), nullptr);
    EXPECT_EQ(touches->targetedHandlerCount(), targeted);
}

TEST_F(ComponentTest, ControllerKeypadAndAccelerometerAndDestruction) {
    KTKeypadDispatcher* keys = KTDirector::sharedDirector()->getKeypadDispatcher();
    AccelerometerDispatcher* accel = AccelerometerDispatcher::sharedAccelerometerDispather();
    unsigned keyCount = keys->delegateCount();

    auto* com = KTComController::create();
    // The extra retain keeps the controller alive past the pool pop below. The matching release
    // then drops its last reference.
    com->retain();
    com->setKeypadEnabled(true);
    // Enabling the keypad twice still adds one delegate, and disabling removes it.
    com->setKeypadEnabled(true);
    EXPECT_EQ(keys->delegateCount(), keyCount + 1);
    com->setKeypadEnabled(false);
    EXPECT_EQ(keys->delegateCount(), keyCount);

    com->setAccelerometerEnabled(true);
    // The accelerometer dispatcher holds a single delegate, which disabling clears back to null.
    EXPECT_EQ(accel->delegate(), static_cast<KTAccelerometerDelegate*>(com));
    com->setAccelerometerEnabled(false);
    EXPECT_EQ(accel->delegate(), nullptr);

    // Destroyed with the accelerometer on: the dispatcher forgets it (it holds no reference).
    com->setAccelerometerEnabled(true);
    // The pop drains the autorelease from create() and the release destroys the controller. Its
    // teardown must clear the dispatcher's delegate, which would otherwise point at freed memory.
    KTPoolManager::sharedPoolManager()->pop();
    com->release();
    EXPECT_EQ(accel->delegate(), nullptr);
}

TEST_F(ComponentTest, RenderBuildsSpritesFromFilesAndSheets) {
    ASSERT_TRUE(spritestest::writePNG(path("red.png"), 8, 8, [](int, int) {
        return spritestest::RGBA{255, 0, 0, 255};
    }));
    KTComRender* com = KTComRender::create();
    ASSERT_NE(com, nullptr);
    EXPECT_STREQ(com->getName(), "KTComRender");
    // Kind 0 with a plain image builds a sprite at the image's size, 8 pixels wide.
    EXPECT_TRUE(com->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "red.png", "resourceType": 0}})")));
    auto* sprite = dynamic_cast<KTSprite*>(com->getNode());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 8);

    KTComRender* jpeg = KTComRender::create();
    // Every refusal below leaves the node null: a .jpg path, kind 2, no path, a KTLabel classname
    // (which still becomes the name) and a missing image.
    EXPECT_FALSE(jpeg->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "red.jpg", "resourceType": 0}})")));
    EXPECT_EQ(jpeg->getNode(), nullptr);
    EXPECT_FALSE(jpeg->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "red.png", "resourceType": 2}})")));
    EXPECT_FALSE(
        jpeg->serialize(record(R"({"classname": "KTSprite", "fileData": {"resourceType": 0}})")));
    EXPECT_FALSE(jpeg->serialize(
        record(R"({"classname": "KTLabel", "fileData": {"path": "red.png", "resourceType": 0}})")));
    EXPECT_STREQ(jpeg->getName(), "KTLabel");
    // A missing image builds nothing.
    EXPECT_FALSE(jpeg->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "gone.png", "resourceType": 0}})")));
    EXPECT_EQ(jpeg->getNode(), nullptr);

    // Kind 1: the sheet's frames with the image named like it, the frame named by "path".
    KTComRender* framed = KTComRender::create();
    // Kind 1 looks the frame "green.png" up in two.plist. The frame sits at x 20 in the sheet
    // written by the fixture.
    EXPECT_TRUE(framed->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "green.png", "plistFile": "two.plist", "resourceType": 1}})")));
    auto* frameSprite = dynamic_cast<KTSprite*>(framed->getNode());
    ASSERT_NE(frameSprite, nullptr);
    EXPECT_EQ(frameSprite->getTextureRect().origin.x, 20);
    // A sheet not ending in .plist and a tile map of kind 1 are both refused. The earlier sprite
    // stays as the node, so a refusal does not clear what a past record built.
    EXPECT_FALSE(framed->serialize(record(
        R"({"classname": "KTSprite", "fileData": {"path": "green.png", "plistFile": "two.xml", "resourceType": 1}})")));
    EXPECT_FALSE(framed->serialize(record(
        R"({"classname": "KTTMXTiledMap", "fileData": {"path": "green.png", "plistFile": "two.plist", "resourceType": 1}})")));
    EXPECT_EQ(framed->getNode(), frameSprite);
}

TEST_F(ComponentTest, RenderBuildsMapsAndParticlesAndAddsThemToTheOwner) {
    // maps.tmx is a folder holding the tileset image and the level file. The record's path carries
    // the .tmx extension only in its folder name.
    std::filesystem::create_directories(path("maps.tmx"));
    ASSERT_TRUE(spritestest::writePNG(path("maps.tmx/tiles.png"), 32, 32, [](int, int) {
        return spritestest::RGBA{0, 0, 255, 255};
    }));
    // A 2 by 1 map of 32-pixel tiles, so the built map is 64 wide.
    writeText(
        path("maps.tmx/level"),
        R"(<?xml version="1.0"?><map version="1.0" orientation="orthogonal" width="2" height="1" tilewidth="32" tileheight="32"><tileset firstgid="1" name="t" tilewidth="32" tileheight="32"><image source="tiles.png"/></tileset><layer name="l" width="2" height="1"><data encoding="csv">1,1</data></layer></map>)");
    KTComRender* map = KTComRender::create();
    // The extension test passes on a folder name.
    EXPECT_TRUE(map->serialize(record(
        R"({"classname": "KTTMXTiledMap", "fileData": {"path": "maps.tmx/level", "resourceType": 0}})")));
    ASSERT_NE(dynamic_cast<KTTMXTiledMap*>(map->getNode()), nullptr);
    EXPECT_EQ(map->getNode()->getContentSize().width, 64);

    // The plist names a source position of 40,30, yet the test expects the built system's node
    // position to stay at 0,0.
    writeText(path("p.plist"), spritestest::plist("<key>maxParticles</key><string>10</string>"
                                                  "<key>particleLifespan</key><string>1</string>"
                                                  "<key>sourcePositionx</key><string>40</string>"
                                                  "<key>sourcePositiony</key><string>30</string>"
                                                  "<key>duration</key><string>-1</string>"));
    KTComRender* particles = KTComRender::create();
    EXPECT_TRUE(particles->serialize(record(
        R"({"classname": "KTParticleSystemQuad", "fileData": {"path": "p.plist", "resourceType": 0}})")));
    KTNode* system = particles->getNode();
    ASSERT_NE(dynamic_cast<KTParticleSystemQuad*>(system), nullptr);
    EXPECT_EQ(system->getPositionX(), 0);
    EXPECT_EQ(system->getPositionY(), 0);

    // onEnter adds the built node to the owner and onExit removes it again, leaving the owner with
    // no children.
    KTNode* owner = KTNode::create();
    particles->setOwner(owner);
    particles->onEnter();
    EXPECT_EQ(system->getParent(), owner);
    particles->onExit();
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(owner->getChildrenCount(), 0u);

    // Nothing to add when the record was refused.
    KTComRender* empty = KTComRender::create();
    empty->setOwner(owner);
    empty->onEnter();
    empty->onExit();
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

TEST_F(ComponentTest, RenderBuildsArmaturesAndPlaysTheSelectedMovement) {
    KTComRender* com = KTComRender::create();
    // selectedactionname starts that movement as soon as the armature is built. Without it, on the
    // next record, the armature is built idle.
    EXPECT_TRUE(com->serialize(record(
        R"({"classname": "KTArmature", "selectedactionname": "move", "fileData": {"path": "two.ExportJson", "resourceType": 0}})")));
    auto* armature = dynamic_cast<KTArmature*>(com->getNode());
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "move");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());

    KTComRender* still = KTComRender::create();
    EXPECT_TRUE(still->serialize(record(
        R"({"classname": "KTArmature", "fileData": {"path": "two.ExportJson", "resourceType": 0}})")));
    auto* idle = dynamic_cast<KTArmature*>(still->getNode());
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->getAnimation()->isPlaying());

    // An export that does not parse or names no armature builds nothing.
    writeText(path("bad.ExportJson"), "{\"armature_data\": [");
    writeText(path("none.ExportJson"), R"({"armature_data": "x"})");
    KTComRender* bad = KTComRender::create();
    EXPECT_FALSE(bad->serialize(record(
        R"({"classname": "KTArmature", "fileData": {"path": "bad.ExportJson", "resourceType": 0}})")));
    EXPECT_FALSE(bad->serialize(record(
        R"({"classname": "KTArmature", "fileData": {"path": "none.ExportJson", "resourceType": 0}})")));
    EXPECT_FALSE(bad->serialize(record(
        R"({"classname": "KTArmature", "fileData": {"path": "gone.ExportJson", "resourceType": 0}})")));
    EXPECT_EQ(bad->getNode(), nullptr);
}
