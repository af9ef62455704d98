#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::ui {
class TextField;
} // namespace kite::ui

namespace kite::extension {

// Options of text fields: placeholder, text, font, touch size, limits, password, text area.
class TextFieldReader : public WidgetReader {
public:
    static TextFieldReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;

    // The text-field keys; the older file version has no text area or alignment keys.
    static void setTextFieldKeys(kite::ui::TextField* textField, const rapidjson::Value& options,
                                 bool withTextArea);
};

} // namespace kite::extension
