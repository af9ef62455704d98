/*
 * Fills a text field from its options: the common widget keys, then the text-field keys with the
 * text area included, then the colour keys. The text-field keys sit in a static method with a flag
 * for the text area, so they can be applied without the area and alignment keys.
 */
#include "extensions/editor/reader/WidgetReader/TextFieldReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UITextField.h"

namespace kite::extension {

using kite::ui::TextField;

KT_WIDGET_READER_DEFINE(TextFieldReader)

void TextFieldReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                 const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* field = dynamic_cast<TextField*>(widget))
        setTextFieldKeys(field, options, true);
    setColorPropsFromJsonDictionary(widget, options);
}

void TextFieldReader::setTextFieldKeys(TextField* field, const rapidjson::Value& options,
                                       bool withTextArea) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // Missing or null texts keep the field's own.
    if (const char* placeHolder = json->getStringValue(options, "placeHolder"))
        field->setPlaceHolder(placeHolder);
    if (const char* text = json->getStringValue(options, "text"))
        field->setText(text);
    if (json->hasMember(options, "fontSize"))
        field->setFontSize(json->getIntValue(options, "fontSize"));
    if (const char* font = json->getStringValue(options, "fontName"))
        field->setFontName(font);
    // Touch size needs both keys; one alone changes nothing.
    if (json->hasMember(options, "touchSizeWidth") && json->hasMember(options, "touchSizeHeight"))
        field->setTouchSize(KTSize(json->getFloatValue(options, "touchSizeWidth"),
                                   json->getFloatValue(options, "touchSizeHeight")));
    // The limit flag is always written, but the limit itself is read only when the flag is on, so
    // a "maxLength" left in the file with the flag off is ignored.
    bool maxLength = json->getBoolValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLength);
    if (maxLength)
        field->setMaxLength(json->getIntValue(options, "maxLength"));
    // The password follows the same pattern: the flag is always set, and the style text is applied
    // only when the flag is on and the text is a non-null string.
    bool password = json->getBoolValue(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password) {
        if (const char* style = json->getStringValue(options, "passwordStyleText"))
            field->setPasswordStyleText(style);
    }
    if (withTextArea)
        setTextArea(field, options);
}

} // namespace kite::extension
