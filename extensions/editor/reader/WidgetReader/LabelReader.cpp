/*
 * Applies text-label options through the static setLabelKeys: the touch-scale flag, text, font
 * size and font name, and then the text-area keys through setTextArea. Base widget options come
 * first and colour options last, for any widget.
 */
#include "extensions/editor/reader/WidgetReader/LabelReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UILabel.h"

namespace kite::extension {

using kite::ui::Label;

KT_WIDGET_READER_DEFINE(LabelReader)

void LabelReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                             const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* label = dynamic_cast<Label*>(widget))
        setLabelKeys(label, options);
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelReader::setLabelKeys(Label* label, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // Unlike text, size and font, this flag is set on every call, so an entry without the key
    // still overwrites it.
    label->setTouchScaleChangeEnabled(json->getBoolValue(options, "touchScaleEnable"));
    // A missing or null text or font keeps the label's own.
    if (const char* text = json->getStringValue(options, "text"))
        label->setText(text);
    // Without the key the label keeps its current font size.
    if (json->hasMember(options, "fontSize"))
        label->setFontSize(json->getIntValue(options, "fontSize"));
    if (const char* font = json->getStringValue(options, "fontName"))
        label->setFontName(font);
    setTextArea(label, options);
}

} // namespace kite::extension
