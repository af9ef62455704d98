/*
 * Reads layout options. The size is the window size when "adaptScreen" is set, else width and
 * height. Then come clipping, the background nine-slice flag, the background colours, the
 * background image, cap insets when nine-slice is on, and the layout type. setBackGroundColors is
 * static, so the colour keys can be read without a reader instance.
 */
#include "extensions/editor/reader/WidgetReader/LayoutReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UILayout.h"
#include "kite/director/KTDirector.h"

namespace kite::extension {

using kite::ui::Layout;

KT_WIDGET_READER_DEFINE(LayoutReader)

void LayoutReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                              const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* layout = dynamic_cast<Layout*>(widget);
    if (layout) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        const std::string& folder = fileFolder();
        // With "adaptScreen" true the width and height keys are ignored entirely.
        KTSize size = json->getBoolValue(options, "adaptScreen")
                          ? KTDirector::sharedDirector()->getWinSize()
                          : KTSize(json->getFloatValue(options, "width"),
                                   json->getFloatValue(options, "height"));
        layout->setSize(size);
        layout->setClippingEnabled(json->getBoolValue(options, "clipAble"));
        bool scale9 = json->getBoolValue(options, "backGroundScale9Enable");
        // The nine-slice flag is set before the background image loads, and the insets are applied
        // only after it.
        layout->setBackGroundImageScale9Enabled(scale9);
        setBackGroundColors(layout, options);
        loadTextureEntry(
            options, "backGroundImageData", folder,
            [layout](const char* name, int kind) { layout->setBackGroundImage(name, kind); });
        if (scale9)
            layout->setBackGroundImageCapInsets(capInsets(options));
        layout->setLayoutType(json->getIntValue(options, "layoutType"));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void LayoutReader::setBackGroundColors(Layout* layout, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // No defaults are passed, so a missing channel takes whatever getIntValue returns for an
    // absent key.
    auto colour = [&](const char* r, const char* g, const char* b) {
        return lowBytes(json->getIntValue(options, r), json->getIntValue(options, g),
                        json->getIntValue(options, b));
    };
    ktColor3B solid = colour("bgColorR", "bgColorG", "bgColorB");
    ktColor3B start = colour("bgStartColorR", "bgStartColorG", "bgStartColorB");
    ktColor3B end = colour("bgEndColorR", "bgEndColorG", "bgEndColorB");
    layout->setBackGroundColorVector(
        KTPoint(json->getFloatValue(options, "vectorX"), json->getFloatValue(options, "vectorY")));
    int opacity = json->getIntValue(options, "bgColorOpacity");
    // The colour type is set first; both the gradient pair and the solid colour are then set
    // whatever the type, so every entry's values for both are applied.
    layout->setBackGroundColorType(json->getIntValue(options, "colorType"));
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(solid);
    // The cast keeps only the low byte: 255 stays 255, while 300 becomes 44 and 256 becomes 0.
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
}

} // namespace kite::extension
