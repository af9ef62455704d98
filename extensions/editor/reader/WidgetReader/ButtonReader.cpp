/*
 * Reads button options after the generic widget options: the nine-slice flag, then the normal,
 * pressed and disabled images from the UI file's folder, then cap insets and size when nine-slice
 * is on, then the title. Colour options are applied last, and also to widgets that are not
 * buttons. setTitleKeys is static, so it needs no reader instance.
 */
#include "extensions/editor/reader/WidgetReader/ButtonReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UIButton.h"

namespace kite::extension {

using kite::ui::Button;

KT_WIDGET_READER_DEFINE(ButtonReader)

void ButtonReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                              const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* button = dynamic_cast<Button*>(widget)) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        const std::string& folder = fileFolder();
        bool scale9 = json->getBoolValue(options, "scale9Enable");
        button->setScale9Enabled(scale9);
        loadTextureEntry(options, "normalData", folder, [button](const char* name, int kind) {
            button->loadTextureNormal(name, kind);
        });
        loadTextureEntry(options, "pressedData", folder, [button](const char* name, int kind) {
            button->loadTexturePressed(name, kind);
        });
        loadTextureEntry(options, "disabledData", folder, [button](const char* name, int kind) {
            button->loadTextureDisabled(name, kind);
        });
        // Cap insets and nine-slice size are read only with nine-slice on; with it off those keys
        // are ignored.
        if (scale9) {
            button->setCapInsets(capInsets(options));
            setScale9Size(button, options);
        }
        setTitleKeys(button, options);
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void ButtonReader::setTitleKeys(Button* button, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    if (const char* text = json->getStringValue(options, "text"))
        button->setTitleText(text);
    // Each channel defaults to 255, so an entry with no colour keys gets a white title and one
    // with only "textColorR": 0 gets (0, 255, 255).
    button->setTitleColor(lowBytes(json->getIntValue(options, "textColorR", 255),
                                   json->getIntValue(options, "textColorG", 255),
                                   json->getIntValue(options, "textColorB", 255)));
    // The size is read as an integer and then made a float; without the key the title keeps its
    // current size.
    if (json->hasMember(options, "fontSize"))
        button->setTitleFontSize(static_cast<float>(json->getIntValue(options, "fontSize")));
    // A null font name keeps the current font.
    if (const char* font = json->getStringValue(options, "fontName"))
        button->setTitleFontName(font);
}

} // namespace kite::extension
