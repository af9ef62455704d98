/*
 * Reads the older UI file format, in which each entry names its class in "classname" and keeps its
 * keys under "options". buildEntry looks the class up in a fixed table that pairs a widget maker
 * with a setter member of this reader. It runs that setter on the new widget and then builds the
 * children through createWidgetTree. Every setter starts with setCommonProperties, applies its own
 * keys through the shared helpers and ends with setColorProperties. Image names go through
 * imageKind and imageName, which depend on the folder recorded by createWidget.
 */
#include "extensions/editor/reader/WidgetPropertiesReader0250.h"

#include <cstdio>
#include <cstring>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/WidgetReader/ButtonReader.h"
#include "extensions/editor/reader/WidgetReader/LabelReader.h"
#include "extensions/editor/reader/WidgetReader/LayoutReader.h"
#include "extensions/editor/reader/WidgetReader/ScrollViewReader.h"
#include "extensions/editor/reader/WidgetReader/TextFieldReader.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITextField.h"
#include "kite/director/KTDirector.h"

namespace kite::extension {

using namespace kite::ui;
using Setter = void (WidgetPropertiesReader0250::*)(Widget*, const rapidjson::Value&);

namespace {

// Turns each widget class's create into one plain function pointer type, so the table below can
// hold them side by side.
template <class W>
Widget* make() {
    return W::create();
}

// The class names of the older format, compared in this order.
const struct {
    // Several names share a widget and setter: "TextArea" makes a Label, "TextButton" a Button,
    // "Panel" a Layout and "DragPanel" a ScrollView.
    const char* name;
    Widget* (*create)();
    // A member pointer, called on this reader, so each setter can reach filePath.
    Setter setter;
} kClasses[] = {
    {"Button", &make<Button>, &WidgetPropertiesReader0250::setButtonProperties},
    {"CheckBox", &make<CheckBox>, &WidgetPropertiesReader0250::setCheckBoxProperties},
    {"Label", &make<Label>, &WidgetPropertiesReader0250::setLabelProperties},
    {"LabelAtlas", &make<LabelAtlas>, &WidgetPropertiesReader0250::setLabelAtlasProperties},
    {"LoadingBar", &make<LoadingBar>, &WidgetPropertiesReader0250::setLoadingBarProperties},
    {"ScrollView", &make<ScrollView>, &WidgetPropertiesReader0250::setScrollViewProperties},
    {"TextArea", &make<Label>, &WidgetPropertiesReader0250::setLabelProperties},
    {"TextButton", &make<Button>, &WidgetPropertiesReader0250::setButtonProperties},
    {"TextField", &make<TextField>, &WidgetPropertiesReader0250::setTextFieldProperties},
    {"ImageView", &make<ImageView>, &WidgetPropertiesReader0250::setImageViewProperties},
    {"Panel", &make<Layout>, &WidgetPropertiesReader0250::setLayoutProperties},
    {"Slider", &make<Slider>, &WidgetPropertiesReader0250::setSliderProperties},
    {"LabelBMFont", &make<LabelBMFont>, &WidgetPropertiesReader0250::setLabelBMFontProperties},
    {"DragPanel", &make<ScrollView>, &WidgetPropertiesReader0250::setScrollViewProperties},
};

} // namespace

Widget* WidgetPropertiesReader0250::buildEntry(const rapidjson::Value& entry) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // A missing or non-string class name reads as null and matches no row, so the entry is
    // skipped.
    const char* className = json->getStringValue(entry, "classname");
    // A missing "options" gives a null value, and every getter on it then returns its default.
    const rapidjson::Value& options = json->getSubValue(entry, "options");
    Widget* widget = nullptr;
    for (const auto& c : kClasses) {
        // The first row with the same name is used; the search stops there even when its maker
        // returns null.
        if (className && std::strcmp(className, c.name) == 0) {
            widget = c.create();
            if (widget)
                (this->*c.setter)(widget, options);
            break;
        }
    }
    if (!widget) {
        // Its children go with it.
        printf("Unknown widget class[%s]: entry skipped!\n", className ? className : "");
        return nullptr;
    }
    // A missing or non-array "children" counts as 0. A child that fails is dropped alone, and the
    // loop goes on with its siblings.
    int count = json->getArrayCount(entry, "children");
    for (int i = 0; i < count; ++i) {
        if (Widget* child = createWidgetTree(json->getSubValue(entry, "children", i)))
            widget->addChild(child);
    }
    return widget;
}

// This version applies everything through the setters below, so both hooks are left empty.
void WidgetPropertiesReader0250::applyReaderProperties(WidgetReaderProtocol*, Widget*,
                                                       const rapidjson::Value&) {}

void WidgetPropertiesReader0250::applyCustomProperties(const std::string&, Widget*,
                                                       const rapidjson::Value&) {}

// True gives the plist kind, under which imageName leaves names as written; false or missing gives
// the local kind.
int WidgetPropertiesReader0250::imageKind(const rapidjson::Value& options) {
    return JsonDictHelper::getInstance()->getBoolValue(options, "useMergedTexture")
               ? UI_TEX_TYPE_PLIST
               : UI_TEX_TYPE_LOCAL;
}

// For the plist kind, returns the name unchanged. For the local kind, a missing or empty name
// gives null and any other is joined to the folder, e.g. "ui/" and "ok.png" give "ui/ok.png". The
// joined path lives in the caller's string, so the pointer stays good only while that string is
// unchanged, and each image needs its own string.
const char* WidgetPropertiesReader0250::imageName(const rapidjson::Value& options, const char* key,
                                                  std::string& file) {
    const char* text = JsonDictHelper::getInstance()->getStringValue(options, key);
    if (imageKind(options) == UI_TEX_TYPE_PLIST)
        return text;
    if (!text || !*text)
        return nullptr;
    file = filePath + text;
    return file.c_str();
}

void WidgetPropertiesReader0250::setCommonProperties(Widget* widget,
                                                     const rapidjson::Value& options) {
    // Every setter below begins here, so the ignore-size flag is set before the basic properties
    // and before any class-specific key.
    WidgetReader::setIgnoreSize(widget, options);
    WidgetReader::setBasicProps(widget, options);
}

void WidgetPropertiesReader0250::setColorProperties(Widget* widget,
                                                    const rapidjson::Value& options) {
    // The same keys as the newer files' colour keys.
    WidgetReader::getInstance()->setColorPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setButtonProperties(Widget* widget,
                                                     const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* button = static_cast<Button*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    bool scale9 = json->getBoolValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    // Three strings, because the three pointers passed together must all stay valid until
    // loadTextures returns.
    std::string normal, pressed, disabled;
    button->loadTextures(imageName(options, "normal", normal),
                         imageName(options, "pressed", pressed),
                         imageName(options, "disabled", disabled), imageKind(options));
    // Cap insets and the scale9 size are applied only with scale9 on, after the textures are
    // loaded.
    if (scale9) {
        button->setCapInsets(WidgetReader::capInsets(options));
        WidgetReader::setScale9Size(button, options);
    }
    ButtonReader::setTitleKeys(button, options);
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setCheckBoxProperties(Widget* widget,
                                                       const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    // One string for each of the five images, for the same reason as in the button setter.
    std::string files[5];
    static_cast<CheckBox*>(widget)->loadTextures(
        imageName(options, "backGroundBox", files[0]),
        imageName(options, "backGroundBoxSelected", files[1]),
        imageName(options, "frontCross", files[2]),
        imageName(options, "backGroundBoxDisabled", files[3]),
        imageName(options, "frontCrossDisabled", files[4]), imageKind(options));
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setImageViewProperties(Widget* widget,
                                                        const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* image = static_cast<ImageView*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    std::string file;
    const char* name = imageName(options, "fileName", file);
    // Both a missing key and false leave scale9 off.
    bool scale9 =
        json->hasMember(options, "scale9Enable") && json->getBoolValue(options, "scale9Enable");
    image->setScale9Enabled(scale9);
    image->loadTexture(name, imageKind(options));
    if (scale9) {
        WidgetReader::setScale9Size(image, options);
        image->setCapInsets(WidgetReader::capInsets(options));
    }
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelProperties(Widget* widget,
                                                    const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    LabelReader::setLabelKeys(static_cast<Label*>(widget), options);
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelAtlasProperties(Widget* widget,
                                                         const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // The atlas is set up only when all five keys are present and the map file name is not empty;
    // otherwise only the common and colour keys apply.
    bool complete = true;
    for (const char* key :
         {"stringValue", "charMapFile", "itemWidth", "itemHeight", "startCharMap"})
        complete = complete && json->hasMember(options, key);
    const char* charMap = json->getStringValue(options, "charMapFile");
    if (complete && charMap && *charMap) {
        // Item sizes are written in pixels; the atlas measures in points.
        float scale = KTDirector::sharedDirector()->getContentScaleFactor();
        // Worked example: itemWidth 48 at a content scale of 2 gives 24, while 25 gives 12.5, cut
        // to 12 by the int conversion.
        auto points = [&](const char* key) {
            return static_cast<int>(static_cast<float>(json->getIntValue(options, key)) / scale);
        };
        static_cast<LabelAtlas*>(widget)->setProperty(
            json->getStringValue(options, "stringValue", ""), filePath + charMap,
            points("itemWidth"), points("itemHeight"),
            json->getStringValue(options, "startCharMap", ""));
    }
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelBMFontProperties(Widget* widget,
                                                          const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* label = static_cast<LabelBMFont*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // The font file is set only when named, prefixed with the folder; the text is passed as read.
    if (const char* font = json->getStringValue(options, "fileName"))
        label->setFntFile((filePath + font).c_str());
    label->setText(json->getStringValue(options, "text"));
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLoadingBarProperties(Widget* widget,
                                                         const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* bar = static_cast<LoadingBar*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    std::string file;
    bar->loadTexture(imageName(options, "texture", file), imageKind(options));
    // Direction and percent are whole numbers, each 0 when missing.
    bar->setDirection(json->getIntValue(options, "direction"));
    bar->setPercent(json->getIntValue(options, "percent"));
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setSliderProperties(Widget* widget,
                                                     const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* slider = static_cast<Slider*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    bool scale9 = json->getBoolValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    float length = json->getFloatValue(options, "length");
    // All the slider images share this one kind.
    int kind = imageKind(options);
    std::string bar, normal, pressed, disabled, progress;
    // Without "barFileName", no bar texture is loaded and the length is not applied.
    if (json->hasMember(options, "barFileName")) {
        slider->loadBarTexture(imageName(options, "barFileName", bar), kind);
        // With scale9, the width becomes "length" while the height stays the one the loaded bar
        // gave, e.g. length 300 on a 20-high bar gives 300 by 20.
        if (scale9)
            slider->setSize(KTSize(length, slider->getContentSize().height));
    }
    slider->loadBallTextures(imageName(options, "ballNormal", normal),
                             imageName(options, "ballPressed", pressed),
                             imageName(options, "ballDisabled", disabled), kind);
    slider->setPercent(json->getIntValue(options, "percent"));
    slider->loadProgressBarTexture(imageName(options, "progressBarFileName", progress), kind);
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setTextFieldProperties(Widget* widget,
                                                        const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    TextFieldReader::setTextFieldKeys(static_cast<TextField*>(widget), options, false);
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLayoutProperties(Widget* widget,
                                                     const rapidjson::Value& options) {
    setCommonProperties(widget, options);
    auto* layout = static_cast<Layout*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // Scroll views clip by their own rules.
    if (!dynamic_cast<ScrollView*>(widget) && !dynamic_cast<ListView*>(widget))
        layout->setClippingEnabled(json->getBoolValue(options, "clipAble"));
    // The background scale9 flag is set before the image is loaded, and cap insets follow only
    // when it is on.
    bool scale9 = json->getBoolValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    LayoutReader::setBackGroundColors(layout, options);
    std::string file;
    layout->setBackGroundImage(imageName(options, "backGroundImage", file), imageKind(options));
    if (scale9)
        layout->setBackGroundImageCapInsets(WidgetReader::capInsets(options));
    setColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setScrollViewProperties(Widget* widget,
                                                         const rapidjson::Value& options) {
    // Scroll views pass through the layout setter first, which checks the widget's type so they
    // keep their own clipping. The colour keys are therefore applied twice, once there and once
    // here.
    setLayoutProperties(widget, options);
    ScrollViewReader::setScrollKeys(static_cast<ScrollView*>(widget), options);
    setColorProperties(widget, options);
}

} // namespace kite::extension
