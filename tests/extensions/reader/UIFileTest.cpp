// UI files of both format versions, written by the tests, read into widget trees.
#include "extensions/ArmatureTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "extensions/editor/Components/KTComRender.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/reader/WidgetReaderProtocol.h"
#include "extensions/editor/timeline/ActionManager.h"
#include "extensions/editor/timeline/ActionNode.h"
#include "extensions/editor/timeline/ActionObject.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UIPageView.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITextField.h"
#include "extensions/editor/widgets/UITouchGroup.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTString.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"

using namespace kite;
using namespace kite::ui;
using namespace kite::extension;
using spritestest::writeText;

namespace {

// Before every test, writes the sheet and two single-colour images under ui/, so UI files can name
// textures both as sheet frames and as files beside them.
class UIFileTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        SpritesGLTest::SetUp();
        // The image folder must exist before any file is written into it.
        std::filesystem::create_directories(path("ui/img"));
        // The sheet "two.plist" (frames "red.png" and "green.png") and two plain images.
        armaturetest::writeTwoSheet(path("ui/"));
        // panel.png is 40 x 30 blue and btn.png is 30 x 16 yellow; these sizes show up in widget
        // sizes that follow an image.
        spritestest::writePNG(path("ui/img/panel.png"), 40, 30, [](int, int) {
            return spritestest::RGBA{0, 0, 255, 255};
        });
        spritestest::writePNG(path("ui/img/btn.png"), 30, 16, [](int, int) {
            return spritestest::RGBA{255, 255, 0, 255};
        });
    }

    // Loads a file; what the loader printed goes to out.
    Widget* load(const char* name, std::string* out = nullptr) {
        // The reader reports problems by printing, so standard output is captured for the whole
        // load. The capture is always ended, even when the caller does not want the text.
        testing::internal::CaptureStdout();
        Widget* widget = GUIReader::getInstance()->createWidgetFromFile(name);
        std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return widget;
    }

    // Looks the texture up by its full path, the key a file image is cached under. It gives null
    // if the file was never loaded, which is why tests check non-null beside an equality.
    KTTexture2D* fileTexture(const std::string& name) {
        return KTTextureCache::sharedTextureCache()->textureForKey(path(name).c_str());
    }
    // Null when the frame name is not in the cache.
    KTTexture2D* frameTexture(const char* frame) {
        KTSpriteFrame* f = KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return f ? f->getTexture() : nullptr;
    }
    // Null for any node that is not a KTSprite.
    static KTTexture2D* spriteTexture(KTNode* node) {
        auto* sprite = dynamic_cast<KTSprite*>(node);
        return sprite ? sprite->getTexture() : nullptr;
    }
    // The reader keeps one design size text per file name; the result is empty when none was
    // recorded.
    static std::string designSize(const char* file) {
        auto* text = dynamic_cast<KTString*>(
            GUIReader::getInstance()->getFileDesignSizes()->objectForKey(file));
        return text ? text->getCString() : "";
    }
};

template <class W>
W* child(Widget* parent, const char* name) {
    // Null both when no child has the name and when the child is of another class, so one
    // ASSERT_NE covers both.
    return dynamic_cast<W*>(parent->getChildByName(name));
}

const char* const kScreen0300 = R"({
  "version": "1.2.0.0", "textures": ["two.plist"], "designWidth": 480, "designHeight": 320,
  "widgetTree": {"classname": "Panel", "options": {
      "name": "root", "width": 480, "height": 320, "clipAble": true,
      "backGroundImageData": {"path": "img/panel.png", "resourceType": 0},
      "colorType": 1, "bgColorR": 10, "bgColorG": 20, "bgColorB": 300, "bgColorOpacity": 200},
    "children": [
      {"classname": "TextButton", "options": {
         "name": "play", "x": 100, "y": 50, "tag": 7, "actiontag": 42, "colorR": 300,
         "normalData": {"path": "red.png", "resourceType": 1},
         "pressedData": {"path": "img/btn.png", "resourceType": 0},
         "disabledData": {"path": "", "resourceType": 0},
         "text": "Go", "textColorG": 0, "fontSize": 24,
         "layoutParameter": {"type": 1, "gravity": 2, "marginLeft": 3, "marginDown": 4}}},
      {"classname": "ImageView", "options": {
         "name": "nine", "fileNameData": {"path": "img/btn.png", "resourceType": 0},
         "scale9Enable": true, "scale9Width": 100, "scale9Height": 60,
         "capInsetsX": 2, "capInsetsY": 2, "capInsetsWidth": 20, "capInsetsHeight": 10}},
      {"classname": "ImageView", "options": {
         "name": "plain", "fileNameData": {"path": "green.png", "resourceType": 1},
         "scaleX": 2, "rotation": 30, "visible": false, "ZOrder": 5, "opacity": 300}},
      {"classname": "TextArea", "options": {
         "name": "title", "text": "Hello", "fontSize": 20, "fontName": "Arial",
         "anchorPointX": 0, "flipX": true}},
      {"classname": "CheckBox", "options": {
         "name": "check", "backGroundBoxData": {"path": "img/btn.png"},
         "frontCrossData": {"path": "green.png", "resourceType": 1},
         "frontCrossDisabledData": {"path": "red.png", "resourceType": 7}}},
      {"classname": "LoadingBar", "options": {
         "name": "bar", "textureData": {"path": "img/btn.png"}, "direction": 1,
         "percent": 40, "width": 90, "height": 9}},
      {"classname": "Slider", "options": {
         "name": "slider", "scale9Enable": true, "barFileName": "x", "length": 300,
         "width": 50, "height": 16,
         "barFileNameData": {"path": "img/btn.png"},
         "ballNormalData": {"path": "red.png", "resourceType": 1}, "percent": 30}},
      {"classname": "TextField", "options": {
         "name": "field", "placeHolder": "your name", "text": "ann", "maxLengthEnable": false,
         "maxLength": 5, "passwordEnable": true, "passwordStyleText": "#"}},
      {"classname": "LabelBMFont", "options": {
         "name": "bm", "text": "12", "fileNameData": {"path": "x.fnt", "resourceType": 1}}},
      {"classname": "LabelAtlas", "options": {
         "name": "atlas", "stringValue": "12", "charMapFile": "x", "itemWidth": 20,
         "itemHeight": 20, "charMapFileData": {"path": "two.png", "resourceType": 0}}},
      {"classname": "ListView", "options": {
         "name": "list", "width": 100, "height": 200, "direction": 1, "itemMargin": 4,
         "innerWidth": 100, "innerHeight": 400, "bounceEnable": true},
       "children": [{"classname": "Button", "options": {"name": "i0"}},
                    {"classname": "Label", "options": {"name": "i1"}}]},
      {"classname": "PageView", "options": {"name": "pages", "width": 50, "height": 50},
       "children": [{"classname": "Panel", "options": {"name": "p0"}},
                    {"classname": "Label", "options": {"name": "notAPage"}},
                    {"classname": "Panel", "options": {"name": "p1"}}]},
      {"classname": "ScrollView", "options": {"name": "scroll", "direction": 2.9}},
      {"classname": "NoSuchWidget", "options": {"name": "ghost"},
       "children": [{"classname": "Label", "options": {"name": "orphan"}}]},
      {"options": {"name": "nameless"}},
      {"classname": "ButtonReader", "options": {"name": "reader"}}
    ]},
  "animation": {"actionlist": [{"name": "slide", "unittime": 0.1, "actionnodelist": [
    {"ActionTag": 42, "actionframelist": [
      {"frameid": 0, "positionx": 0, "positiony": 0},
      {"frameid": 10, "positionx": 200, "positiony": 100}]}]}]}
})";

} // namespace

TEST_F(UIFileTest, Version0300TreeWithOptionsTexturesAndTimeline) {
    writeText(path("ui/screen.json"), kScreen0300);
    std::string out;
    Widget* root = load("ui/screen.json", &out);
    ASSERT_NE(root, nullptr) << out;
    // The reader's file path becomes the folder of the loaded file, and the design size is stored
    // under the name as passed.
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), path("ui/"));
    EXPECT_EQ(designSize("ui/screen.json"), "{480.000000,320.000000}");
    // Entries that make no widget are skipped, each with a line.
    EXPECT_NE(out.find("Unknown widget class[NoSuchWidget]"), std::string::npos) << out;
    EXPECT_NE(out.find("without a classname"), std::string::npos) << out;
    EXPECT_NE(out.find("Unknown widget class[ButtonReader]"), std::string::npos) << out;
    // The child of an unknown class is dropped along with it.
    EXPECT_EQ(root->getChildByName("orphan"), nullptr);

    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->getName(), "root");
    EXPECT_EQ(panel->getSize().width, 480);
    EXPECT_EQ(panel->getAnchorPoint().x, 0); // containers anchor at the corner
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(spriteTexture(panel->getBackGroundImage()), fileTexture("ui/img/panel.png"));
    EXPECT_NE(fileTexture("ui/img/panel.png"), nullptr);
    EXPECT_EQ(panel->getBackGroundColorType(), LAYOUT_COLOR_SOLID);
    ASSERT_NE(panel->getColorRender(), nullptr);
    const ktColor3B bg = panel->getColorRender()->getColor();
    EXPECT_EQ(bg.r, 10);
    EXPECT_EQ(bg.b, 44); // low byte of 300
    EXPECT_EQ(panel->getColorRender()->getOpacity(), 200);
    // Of the sixteen entries, the three that make no widget are left out: 16 - 3 = 13.
    EXPECT_EQ(root->getChildrenCount(), 13u);

    auto* play = child<Button>(root, "play");
    ASSERT_NE(play, nullptr); // "TextButton" is a button
    EXPECT_EQ(play->getPosition().x, 100);
    EXPECT_EQ(play->getPosition().y, 50);
    EXPECT_EQ(play->getTag(), 7);
    EXPECT_EQ(play->getActionTag(), 42);
    EXPECT_EQ(play->getAnchorPoint().x, 0.5f);
    // colorR 300 keeps its low byte, 300 - 256 = 44, and the absent colorG stays at 255.
    EXPECT_EQ(play->getColor().r, 44);
    EXPECT_EQ(play->getColor().g, 255);
    // The normal image is the sheet's frame, the pressed one the file beside the UI file.
    EXPECT_EQ(spriteTexture(play->getNormalRenderer()), frameTexture("red.png"));
    // The non-null check keeps the equality above from passing as null against null.
    EXPECT_NE(frameTexture("red.png"), nullptr);
    EXPECT_EQ(spriteTexture(play->getPressedRenderer()), fileTexture("ui/img/btn.png"));
    EXPECT_EQ(play->getSize().width, 20); // follows the normal image
    EXPECT_STREQ(play->getTitleText(), "Go");
    // Only textColorG is given, so red stays at 255.
    EXPECT_EQ(play->getTitleColor().r, 255);
    EXPECT_EQ(play->getTitleColor().g, 0);
    EXPECT_EQ(play->getTitleFontSize(), 24.0f);
    auto* linear =
        dynamic_cast<LinearLayoutParameter*>(play->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->getGravity(), 2);
    EXPECT_EQ(linear->getMargin().left, 3);
    EXPECT_EQ(linear->getMargin().bottom, 4);

    auto* nine = child<ImageView>(root, "nine");
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->isScale9Enabled());
    auto* nineRenderer = dynamic_cast<kite::extension::KTScale9Sprite*>(nine->getVirtualRenderer());
    ASSERT_NE(nineRenderer, nullptr);
    // scale9Width and scale9Height set the size of a nine-slice image view, and capInsetsWidth
    // sets the inset width.
    EXPECT_EQ(nine->getSize().width, 100);
    EXPECT_EQ(nine->getSize().height, 60);
    EXPECT_EQ(nineRenderer->getCapInsets().size.width, 20);

    auto* plain = child<ImageView>(root, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(spriteTexture(plain->getVirtualRenderer()), frameTexture("green.png"));
    EXPECT_EQ(plain->getScaleX(), 2);
    EXPECT_EQ(plain->getScaleY(), 1); // absent: unchanged
    EXPECT_EQ(plain->getRotation(), 30);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getZOrder(), 5);
    // Opacity 300 is cut the same way as the colours, to 44.
    EXPECT_EQ(plain->getOpacity(), 44);
    EXPECT_STREQ(plain->getName(), "plain");

    auto* title = child<Label>(root, "title");
    ASSERT_NE(title, nullptr); // "TextArea" is a label
    EXPECT_STREQ(title->getStringValue(), "Hello");
    EXPECT_EQ(title->getFontSize(), 20);
    EXPECT_EQ(title->getFontName(), "Arial");
    // anchorPointX is given as 0; the absent Y keeps 0.5.
    EXPECT_EQ(title->getAnchorPoint().x, 0);
    EXPECT_EQ(title->getAnchorPoint().y, 0.5f);
    EXPECT_TRUE(title->isFlipX());

    auto* check = child<CheckBox>(root, "check");
    ASSERT_NE(check, nullptr);
    // backGroundBoxData has no resourceType and is read as a file beside the UI file, while the
    // front cross comes from the sheet.
    EXPECT_EQ(spriteTexture(check->getImage(0)), fileTexture("ui/img/btn.png"));
    EXPECT_EQ(spriteTexture(check->getImage(2)), frameTexture("green.png"));

    auto* bar = child<LoadingBar>(root, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDirection(), 1);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_FALSE(bar->isScale9Enabled());
    EXPECT_EQ(bar->getSize().width, 30); // no nine-slice: "width" is not applied again

    auto* slider = child<Slider>(root, "slider");
    ASSERT_NE(slider, nullptr);
    // With nine-slice on, the slider's width comes from "length" (300), not from "width" (50).
    EXPECT_EQ(slider->getSize().width, 300);
    EXPECT_EQ(slider->getSize().height, 16);
    EXPECT_EQ(slider->getPercent(), 30);

    auto* field = child<TextField>(root, "field");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->getPlaceHolder(), "your name");
    // maxLengthEnable false is kept even though maxLength is given.
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_TRUE(field->isPasswordEnabled());

    auto* bm = child<LabelBMFont>(root, "bm");
    ASSERT_NE(bm, nullptr); // a sheet kind sets no font, the text waits for one
    EXPECT_STREQ(bm->getStringValue(), "12");
    auto* atlas = child<LabelAtlas>(root, "atlas");
    ASSERT_NE(atlas, nullptr); // "startCharMap" missing: nothing but the common keys
    EXPECT_STREQ(atlas->getStringValue(), "");

    auto* list = child<ListView>(root, "list");
    ASSERT_NE(list, nullptr);
    // Both children of the list become its items, in file order.
    ASSERT_EQ(list->getItems()->count(), 2u);
    EXPECT_STREQ(static_cast<Widget*>(list->getItems()->objectAtIndex(1))->getName(), "i1");
    EXPECT_EQ(list->getItemsMargin(), 4);
    EXPECT_TRUE(list->isBounceEnabled());
    auto* pages = child<PageView>(root, "pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages()->count(), 2u); // the label is no page
    EXPECT_STREQ(static_cast<Widget*>(pages->getPages()->objectAtIndex(1))->getName(), "p1");
    auto* scroll = child<ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    // Direction 2.9 is read as the integer 2.
    EXPECT_EQ(scroll->getDirection(), 2);

    // The timeline's track is bound to the widget of its action tag.
    KTArray* actions = ActionManager::getInstance()->getFileActions("screen.json");
    // Actions are filed under the UI file's name without its folder.
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->count(), 1u);
    auto* animation = static_cast<ActionObject*>(actions->objectAtIndex(0));
    auto* track = static_cast<ActionNode*>(animation->getActionNodeList()->objectAtIndex(0));
    EXPECT_EQ(track->getObject(), play);
    // Unit time 0.1 puts frame 10 at 1.0 s, so at 0.25 s the track is a quarter of the way from
    // (0, 0) to (200, 100): (50, 25).
    track->updateToTime(0.25f);
    EXPECT_NEAR(play->getPosition().x, 50, 1e-3);
    EXPECT_NEAR(play->getPosition().y, 25, 1e-3);
}

// Image paths here are plain strings ("backGroundImage", "normal", "fileName", "texture") rather
// than data objects, and useMergedTexture takes the name from the sheet's frames.
TEST_F(UIFileTest, Version0250TreeWithMergedAndPlainImages) {
    // No version: the older reader; the root has no size of its own and takes the design size.
    writeText(path("ui/old.json"), R"({
  "textures": ["two.plist"], "designWidth": 400, "designHeight": 240,
  "widgetTree": {"classname": "Panel", "options": {
      "backGroundImage": "img/panel.png", "colorType": 2, "bgStartColorR": 9},
    "children": [
      {"classname": "Button", "options": {
         "name": "merged", "useMergedTexture": true, "normal": "red.png", "x": 12, "y": 34,
         "scale9Enable": true, "scale9Width": 80, "colorR": 256, "text": "Old"}},
      {"classname": "TextButton", "options": {"name": "file", "normal": "img/btn.png"}},
      {"classname": "ImageView", "options": {
         "name": "nine", "fileName": "img/btn.png", "scale9Enable": true,
         "scale9Width": 64, "scale9Height": 32, "capInsetsWidth": 10}},
      {"classname": "Label", "options": {"text": "plain", "anchorPointY": 0}},
      {"classname": "TextField", "options": {
         "name": "field", "maxLengthEnable": true, "maxLength": 5, "text": "abc"}},
      {"classname": "LoadingBar", "options": {
         "name": "bar", "texture": "img/btn.png", "percent": 70}},
      {"classname": "DragPanel", "options": {
         "name": "drag", "direction": 2.9, "clipAble": true, "innerWidth": 500}},
      {"classname": "Layout", "options": {"name": "newName"}},
      {"classname": "ListView", "options": {"name": "newList"}}
    ]}
})");
    std::string out;
    Widget* root = load("ui/old.json", &out);
    ASSERT_NE(root, nullptr) << out;
    EXPECT_EQ(designSize("ui/old.json"), "{400.000000,240.000000}");
    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSize().width, 400);
    EXPECT_EQ(panel->getSize().height, 240);
    // With no "name" the root is called "default", as is the unnamed label below.
    EXPECT_STREQ(panel->getName(), "default");
    EXPECT_EQ(spriteTexture(panel->getBackGroundImage()), fileTexture("ui/img/panel.png"));
    EXPECT_EQ(panel->getBackGroundColorType(), LAYOUT_COLOR_GRADIENT);
    EXPECT_EQ(panel->getGradientRender()->getStartColor().r, 9);
    EXPECT_EQ(panel->getGradientRender()->getOpacity(), 0); // no "bgColorOpacity"
    // "Layout" and "ListView" are no class names of this version.
    EXPECT_EQ(root->getChildrenCount(), 7u);
    // The line names the class that this version does not know.
    EXPECT_NE(out.find("Unknown widget class[Layout]"), std::string::npos) << out;

    auto* merged = child<Button>(root, "merged");
    ASSERT_NE(merged, nullptr);
    auto* mergedNine = dynamic_cast<KTScale9Sprite*>(merged->getNormalRenderer());
    ASSERT_NE(mergedNine, nullptr); // a nine-slice of the sheet's frame
    EXPECT_EQ(merged->getPosition().x, 12);
    EXPECT_EQ(merged->getPosition().y, 34);
    EXPECT_EQ(merged->getSize().width, 0); // "scale9Height" missing: the size stays
    EXPECT_EQ(merged->getColor().r, 0);    // 256 cut to its low byte
    EXPECT_STREQ(merged->getTitleText(), "Old");
    // The title colour is not given in this file, so green stays at 255.
    EXPECT_EQ(merged->getTitleColor().g, 255);
    auto* file = child<Button>(root, "file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(spriteTexture(file->getNormalRenderer()), fileTexture("ui/img/btn.png"));
    // "TextButton" reads as a button here too, anchored at its centre.
    EXPECT_EQ(file->getAnchorPoint().x, 0.5f);

    auto* nine = child<ImageView>(root, "nine");
    ASSERT_NE(nine, nullptr);
    ASSERT_NE(dynamic_cast<KTScale9Sprite*>(nine->getVirtualRenderer()), nullptr);
    EXPECT_EQ(nine->getSize().width, 64);
    EXPECT_EQ(nine->getSize().height, 32);
    EXPECT_EQ(dynamic_cast<KTScale9Sprite*>(nine->getVirtualRenderer())->getCapInsets().size.width,
              10);

    // The label has no name and is found under "default".
    auto* label = child<Label>(root, "default");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getStringValue(), "plain");
    EXPECT_EQ(label->getAnchorPoint().y, 0);
    auto* field = child<TextField>(root, "field");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_STREQ(field->getStringValue(), "abc");
    auto* bar = child<LoadingBar>(root, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 70);
    auto* drag = child<ScrollView>(root, "drag");
    ASSERT_NE(drag, nullptr); // "DragPanel" is a scroll view
    EXPECT_EQ(drag->getDirection(), 2);
    // innerWidth sets the width of the scroll view's inner container.
    EXPECT_EQ(drag->getInnerContainerSize().width, 500);
}

TEST_F(UIFileTest, VersionNumbersChooseTheReader) {
    GUIReader* reader = GUIReader::getInstance();
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"1.0.0", 0},
        {"1.2.0.0", 1200},
        {"0.2.5.0", 250},
        {"0.2.4.0", 240},
        {"0.3.10.0", 400},
        {"1.2", 0},
        {"1234567", 1234567 * 1000},
        {"99999999999.9.9.9", 2147483647},
        {"a.b.c.d.e", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader->getVersionNumber(c.text), c.number) << c.text;
    EXPECT_EQ(reader->getVersionNumber(nullptr), 0);

    // "Panel" reads the same in both versions, but only the newer one knows "Layout".
    const char* const tree = R"(, "designWidth": 10, "designHeight": 10,
        "widgetTree": {"classname": "Layout", "options": {"name": "x"}}})";
    // Only the version string differs between the two files: 250 is read by the reader that knows
    // "Layout", while 240 gets the older one, which returns null.
    for (const char* version : {"0.2.5.0", "0.2.4.0"}) {
        // The tree text starts with a comma, so it continues the object opened by the version
        // member.
        writeText(path("v.json"), std::string(R"({"version": ")") + version + "\"" + tree);
        Widget* widget = load("v.json");
        EXPECT_EQ(widget != nullptr, std::string(version) == "0.2.5.0") << version;
    }
    // A file at the top of the resource folder leaves its own folder.
    EXPECT_EQ(reader->getFilePath(), m_root);
}

// Each case fails at a different stage: reading the file, parsing it as a JSON object, finding the
// tree, or making the root.
TEST_F(UIFileTest, BrokenFilesGiveNullWithALine) {
    writeText(path("empty.json"), "");
    // A file whose first byte is NUL fails at the read, like an empty one.
    writeText(path("nul.json"), std::string("\0{}", 3));
    writeText(path("broken.json"), R"({"widgetTree": {)");
    writeText(path("array.json"), R"([1, 2])");
    writeText(path("notree.json"), R"({"version": "1.2.0.0", "widgetTree": 3})");
    writeText(path("unknown.json"), R"({"version": "1.2.0.0", "widgetTree": {"classname": "X"}})");
    writeText(path("wrongtypes.json"), R"({"version": 12, "textures": "two.plist",
        "designWidth": "wide", "widgetTree": {"classname": "Panel", "options": [],
        "children": {"classname": "Label"}}})");
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"missing.json", "read json file[missing.json] error!"},
        {"empty.json", "read json file[empty.json] error!"},
        {"nul.json", "read json file[nul.json] error!"},
        {"broken.json", "json file[broken.json] is no JSON object!"},
        {"array.json", "json file[array.json] is no JSON object!"},
        {"notree.json", "UI file[notree.json] has no widget tree!"},
        {"unknown.json", "UI file[unknown.json] gives no root widget!"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(load(c.file, &out), nullptr) << c.file;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    // A null name also gives null.
    EXPECT_EQ(load(nullptr), nullptr);

    // Values of the wrong type read as their defaults: the window size is recorded, the root
    // takes no size, and a non-array "children" holds none.
    std::string out;
    Widget* root = load("wrongtypes.json", &out);
    ASSERT_NE(root, nullptr) << out;
    EXPECT_NE(out.find("Read design size error!"), std::string::npos);
    EXPECT_EQ(designSize("wrongtypes.json"), "{800.000000,480.000000}");
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(root->getSize().width, 0);
}

TEST_F(UIFileTest, DeepTreesStopAtTheDepthLimit) {
    // The leaf is wrapped in 100 Panels, so the tree is 101 levels deep counting the leaf.
    std::string tree = R"({"classname": "Panel", "options": {"name": "leaf"}})";
    for (int i = 0; i < 100; ++i)
        tree = R"({"classname": "Panel", "children": [)" + tree + "]}";
    writeText(path("deep.json"),
              R"({"version": "1.2.0.0", "designWidth": 1, "designHeight": 1, "widgetTree": )" +
                  tree + "}");
    std::string out;
    // The root is still returned, a line naming the limit is printed, and the leaf is not found by
    // name from the root.
    Widget* root = load("deep.json", &out);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(out.find("deeper than"), std::string::npos);
    EXPECT_EQ(root->getChildByName("leaf"), nullptr);
}

namespace {

// A custom widget class registered by name, whose "customProperty" text is read by a callback.
class StarPanel : public Layout {
public:
    // Factory function the reader calls through the class name; ktCreate builds the instance.
    static KTObject* createInstance() { return ktCreate<StarPanel>(); }
    // Set only by StarParser, from the custom property.
    int stars = 0;
};

class Plain : public Widget {
public:
    static KTObject* createInstance() { return ktCreate<Plain>(); }
};

class StarParser : public KTObject {
public:
    // Receives each widget of a registered class together with its custom property, already parsed
    // from the JSON text. It records the class name and takes "stars" only when it is an int
    // member of an object.
    void parse(const std::string& className, KTObject* widget, const rapidjson::Value& custom) {
        calls.push_back(className);
        if (auto* star = dynamic_cast<StarPanel*>(widget);
            star && custom.IsObject() && custom.HasMember("stars") && custom["stars"].IsInt())
            star->stars = custom["stars"].GetInt();
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(UIFileTest, CustomWidgetClassesAreMadeByName) {
    // Owned by this test and released at its end.
    auto* parser = new StarParser();
    GUIReader::getInstance()->registerTypeAndCallBack("StarPanel", &StarPanel::createInstance,
                                                      parser, parseselector(StarParser::parse));
    // PlainWidget is registered with the factory alone, with no callback, so its "not json"
    // property reaches no parser.
    ObjectFactory::TInfo plain;
    plain.className = "PlainWidget";
    plain.createFunc = &Plain::createInstance;
    ObjectFactory::getInstance()->registerType(plain);

    writeText(path("custom.json"), R"({"version": "1.2.0.0", "designWidth": 10,
      "designHeight": 10, "widgetTree": {"classname": "StarPanel", "options": {
        "name": "stars", "width": 60, "height": 30, "bgColorR": 1, "colorType": 1,
        "customProperty": "{\"stars\": 3}"},
      "children": [{"classname": "PlainWidget", "options": {"name": "plain", "x": 5,
                    "customProperty": "not json"}}]}})");
    std::string out;
    Widget* root = load("custom.json", &out);
    auto* star = dynamic_cast<StarPanel*>(root);
    ASSERT_NE(star, nullptr) << out;
    // Read as the layout it derives from, then by its own callback.
    EXPECT_EQ(star->getSize().width, 60);
    EXPECT_EQ(star->getBackGroundColorType(), LAYOUT_COLOR_SOLID);
    // The custom property text was parsed and handed to the callback, which stored 3.
    EXPECT_EQ(star->stars, 3);
    Widget* plainWidget = root->getChildByName("plain");
    ASSERT_NE(dynamic_cast<Plain*>(plainWidget), nullptr);
    EXPECT_EQ(plainWidget->getPosition().x, 5);
    // A registered plain widget is still read with the common keys: x is 5 and the anchor keeps
    // its centre default.
    EXPECT_EQ(plainWidget->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(parser->calls, std::vector<std::string>{"StarPanel"});
    parser->release(); // the loader keeps its own reference
}

TEST_F(UIFileTest, RenderComponentShowsAUIFileInATouchGroup) {
    writeText(path("ui/screen.json"), kScreen0300);
    rapidjson::Document record;
    // A component record whose fileData points at the UI file written above.
    record.Parse(R"({"classname": "GUIComponent", "name": "hud",
                     "fileData": {"path": "ui/screen.json", "resourceType": 0}})");
    // Components are made by class name through the same factory as widgets.
    auto* com = dynamic_cast<KTComRender*>(ObjectFactory::getInstance()->createGUI("KTComRender"));
    ASSERT_NE(com, nullptr);
    // The capture keeps the reader's printed lines out of the test output; the text is thrown
    // away.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(com->serialize(&record));
    testing::internal::GetCapturedStdout();
    auto* group = dynamic_cast<TouchGroup*>(com->getNode());
    ASSERT_NE(group, nullptr);
    // The loaded root, named "root", is the single child of the touch group's root widget.
    ASSERT_EQ(group->getRootWidget()->getChildrenCount(), 1u);
    EXPECT_NE(group->getRootWidget()->getChildByName("root"), nullptr);

    // A file that gives no widget gives no node.
    KTComRender* other = KTComRender::create();
    record.Parse(R"({"classname": "GUIComponent",
                     "fileData": {"path": "none.json", "resourceType": 0}})");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(other->serialize(&record));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(other->getNode(), nullptr);

    // Readers are registered before main, one shared object per name.
    for (const char* name :
         {"WidgetReader", "LayoutReader", "ScrollViewReader", "ListViewReader", "PageViewReader",
          "ButtonReader", "CheckBoxReader", "SliderReader", "LoadingBarReader", "ImageViewReader",
          "LabelReader", "LabelAtlasReader", "LabelBMFontReader", "TextFieldReader"}) {
        WidgetReaderProtocol* reader =
            ObjectFactory::getInstance()->createWidgetReaderProtocol(name);
        EXPECT_NE(reader, nullptr) << name;
        EXPECT_EQ(reader, ObjectFactory::getInstance()->createWidgetReaderProtocol(name)) << name;
    }
    // The other component classes can also be made by name.
    for (const char* name : {"KTComAttribute", "KTComAudio", "KTComController"})
        EXPECT_NE(dynamic_cast<KTComponent*>(ObjectFactory::getInstance()->createGUI(name)),
                  nullptr)
            << name;
}

TEST_F(UIFileTest, LoadedTreeDrawsItsColoursAndImages) {
    // A solid red panel with the blue file image in its lower left corner and the sheet's green
    // frame at its centre; the panel takes the file's design size.
    writeText(path("ui/draw.json"), R"({"version": "1.2.0.0", "textures": ["two.plist"],
      "designWidth": 200, "designHeight": 100,
      "widgetTree": {"classname": "Panel", "options": {
          "colorType": 1, "bgColorR": 255, "bgColorOpacity": 255},
        "children": [
          {"classname": "ImageView", "options": {"x": 20, "y": 15,
             "fileNameData": {"path": "img/panel.png"}}},
          {"classname": "ImageView", "options": {"x": 100, "y": 50,
             "fileNameData": {"path": "green.png", "resourceType": 1}}}]}})");
    Widget* root = load("ui/draw.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getSize().width, 200);
    EXPECT_EQ(root->getSize().height, 100);
    kitetest::clearColor(0, 0, 0, 1);
    // The orthographic setup lets readPixel take the same coordinates as the widget positions.
    kitetest::setOrtho();
    root->visit();
    // glFinish makes sure drawing is done before pixels are read.
    glFinish();
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(150, 80), {255, 0, 0, 255}));
    // The image view is centred on its position, so the 40 x 30 blue image at (20, 15) covers
    // 0..40 by 0..30.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(20, 15), {0, 0, 255, 255}));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(100, 50), {0, 255, 0, 255}));
    // x 250 is past the right edge of the 200-wide panel.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(250, 50), {0, 0, 0, 255}));
}
