#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::ui {
class Button;
} // namespace kite::ui

namespace kite::extension {

// Options of buttons ("Button", "TextButton"): state images, nine-slice, title.
class ButtonReader : public WidgetReader {
public:
    static ButtonReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;

    // The title keys shared with the older file version: text, colour, font size and name.
    static void setTitleKeys(kite::ui::Button* button, const rapidjson::Value& options);
};

} // namespace kite::extension
