/*
 * Reads the option keys every widget shares and provides the helpers the per-class readers build
 * on. setPropsFromJsonDictionary applies the sizing and position modes, the basic keys and an
 * optional layout parameter. Each subclass calls it first, adds its own keys, and ends with
 * setColorPropsFromJsonDictionary. Texture entries resolve through textureEntry against the folder
 * of the file the GUI reader is loading, and all key access goes through the JsonDictHelper
 * singleton. The class holds no fields, so one shared instance can serve any number of widgets.
 */
#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/widgets/UILayoutParameter.h"
#include "extensions/editor/widgets/UIWidget.h"

namespace kite::extension {

using kite::ui::Widget;

KT_WIDGET_READER_DEFINE(WidgetReader)

const std::string& WidgetReader::fileFolder() {
    return GUIReader::getInstance()->getFilePath();
}

// Example: folder "ui/", path "bg.png" and kind 0 put "ui/bg.png" in file and return file's
// buffer. The result is therefore valid only while file lives unchanged; loadTextureEntry keeps it
// in its own frame for the load call. Kind 1 returns the path as written, without the folder. A
// missing "resourceType" counts as kind 0.
const char* WidgetReader::textureEntry(const rapidjson::Value& options, const char* key,
                                       const std::string& folder, std::string& file, int& kind) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const rapidjson::Value& entry = json->getSubValue(options, key);
    kind = json->getIntValue(entry, "resourceType", 0);
    const char* path = json->getStringValue(entry, "path");
    if (kind != 0)
        return path;
    // A kind-0 entry with no path, or an empty one, yields null rather than the bare folder.
    if (!path || !*path)
        return nullptr;
    file = folder + path;
    return file.c_str();
}

void WidgetReader::setBasicProps(Widget* widget, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    widget->setSize(
        KTSize(json->getFloatValue(options, "width"), json->getFloatValue(options, "height")));
    widget->setTag(json->getIntValue(options, "tag"));
    widget->setActionTag(json->getIntValue(options, "actiontag"));
    widget->setTouchEnabled(json->getBoolValue(options, "touchAble"));
    widget->setName(json->getStringValue(options, "name", "default"));
    widget->setPosition(
        KTPoint(json->getFloatValue(options, "x"), json->getFloatValue(options, "y")));
    // Present but null still applies, with the accessor's default.
    if (json->hasMember(options, "scaleX"))
        widget->setScaleX(json->getFloatValue(options, "scaleX"));
    if (json->hasMember(options, "scaleY"))
        widget->setScaleY(json->getFloatValue(options, "scaleY"));
    if (json->hasMember(options, "rotation"))
        widget->setRotation(json->getFloatValue(options, "rotation"));
    if (json->hasMember(options, "visible"))
        widget->setVisible(json->getBoolValue(options, "visible"));
    // ZOrder is written on every call, unlike scale, rotation and visibility above.
    widget->setZOrder(json->getIntValue(options, "ZOrder"));
}

void WidgetReader::setIgnoreSize(Widget* widget, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    if (json->hasMember(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(json->getBoolValue(options, "ignoreSize"));
}

void WidgetReader::setPropsFromJsonDictionary(Widget* widget, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // The ignore-size flag goes first, so the explicit size that setBasicProps writes afterwards
    // is the last size set here.
    setIgnoreSize(widget, options);
    widget->setSizeType(json->getIntValue(options, "sizeType"));
    widget->setPositionType(json->getIntValue(options, "positionType"));
    widget->setSizePercent(KTPoint(json->getFloatValue(options, "sizePercentX"),
                                   json->getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(KTPoint(json->getFloatValue(options, "positionPercentX"),
                                       json->getFloatValue(options, "positionPercentY")));
    setBasicProps(widget, options);

    // Without a "layoutParameter" object, no layout parameter is set on the widget.
    if (!json->hasMember(options, "layoutParameter"))
        return;
    const rapidjson::Value& param = json->getSubValue(options, "layoutParameter");
    kite::ui::LayoutParameter* parameter = nullptr;
    // Type 1 builds a linear parameter and type 2 a relative one. Any other type returns before
    // the margins are read, so no parameter is attached.
    switch (json->getIntValue(param, "type")) {
        case 2: {
            auto* relative = kite::ui::RelativeLayoutParameter::create();
            relative->setRelativeName(json->getStringValue(param, "relativeName"));
            relative->setRelativeToWidgetName(json->getStringValue(param, "relativeToName"));
            relative->setAlign(json->getIntValue(param, "align"));
            parameter = relative;
            break;
        }
        case 1: {
            auto* linear = kite::ui::LinearLayoutParameter::create();
            linear->setGravity(json->getIntValue(param, "gravity"));
            parameter = linear;
            break;
        }
        default:
            return;
    }
    parameter->setMargin(kite::ui::Margin(
        json->getFloatValue(param, "marginLeft"), json->getFloatValue(param, "marginTop"),
        json->getFloatValue(param, "marginRight"), json->getFloatValue(param, "marginDown")));
    widget->setLayoutParameter(parameter);
}

void WidgetReader::setColorPropsFromJsonDictionary(Widget* widget,
                                                   const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // Opacity is applied only when present, and it is cut to its low byte, so 256 becomes 0.
    if (json->hasMember(options, "opacity"))
        widget->setOpacity(static_cast<uint8_t>(json->getIntValue(options, "opacity")));
    // Each missing channel defaults to 255, so an entry with no colour keys gets white (255, 255,
    // 255).
    widget->setColor(lowBytes(json->getIntValue(options, "colorR", 255),
                              json->getIntValue(options, "colorG", 255),
                              json->getIntValue(options, "colorB", 255)));
    // Containers anchor at their corner, plain widgets at their centre.
    float anchor = widget->getWidgetType() == kite::ui::WidgetTypeContainer ? 0.0f : 0.5f;
    // The type-based default is used only when an anchor key is missing: a container with no
    // anchor keys gets (0, 0), and any other widget gets (0.5, 0.5).
    widget->setAnchorPoint(KTPoint(json->getFloatValue(options, "anchorPointX", anchor),
                                   json->getFloatValue(options, "anchorPointY", anchor)));
    // Flips are written on every call, whether or not their keys are present.
    widget->setFlipX(json->getBoolValue(options, "flipX"));
    widget->setFlipY(json->getBoolValue(options, "flipY"));
}

KTRect WidgetReader::capInsets(const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    return KTRect(json->getFloatValue(options, "capInsetsX"),
                  json->getFloatValue(options, "capInsetsY"),
                  json->getFloatValue(options, "capInsetsWidth"),
                  json->getFloatValue(options, "capInsetsHeight"));
}

void WidgetReader::setScale9Size(Widget* widget, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    if (json->hasMember(options, "scale9Width") && json->hasMember(options, "scale9Height"))
        widget->setSize(KTSize(json->getFloatValue(options, "scale9Width"),
                               json->getFloatValue(options, "scale9Height")));
}

// These three wrappers let the header's templates read keys without the header including
// JsonDictHelper.
bool WidgetReader::hasKey(const rapidjson::Value& options, const char* key) {
    return JsonDictHelper::getInstance()->hasMember(options, key);
}

float WidgetReader::floatKey(const rapidjson::Value& options, const char* key) {
    return JsonDictHelper::getInstance()->getFloatValue(options, key);
}

int WidgetReader::intKey(const rapidjson::Value& options, const char* key) {
    return JsonDictHelper::getInstance()->getIntValue(options, key);
}

// static_cast keeps each value modulo 256: 300 gives 44 and -1 gives 255.
ktColor3B WidgetReader::lowBytes(int r, int g, int b) {
    return ktColor3B{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

} // namespace kite::extension
