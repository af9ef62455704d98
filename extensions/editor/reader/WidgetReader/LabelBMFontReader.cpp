/*
 * Reads a bitmap-font label's font file and text. The font is loaded only from a "fileNameData"
 * entry of resource kind 0 with a path, joined to the UI file's folder. Colour options apply to
 * every widget.
 */
#include "extensions/editor/reader/WidgetReader/LabelBMFontReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UILabelBMFont.h"

namespace kite::extension {

using kite::ui::LabelBMFont;

KT_WIDGET_READER_DEFINE(LabelBMFontReader)

void LabelBMFontReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                   const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    if (auto* label = dynamic_cast<LabelBMFont*>(widget)) {
        JsonDictHelper* json = JsonDictHelper::getInstance();
        const std::string& folder = fileFolder();
        const rapidjson::Value& entry = json->getSubValue(options, "fileNameData");
        // Only a font file of its own (kind 0) is read; without one the text waits for a font.
        const char* path = json->getStringValue(entry, "path");
        // Any other kind, or a missing path, leaves the current font in place.
        if (json->getIntValue(entry, "resourceType") == 0 && path)
            label->setFntFile((folder + path).c_str());
        // The text is set whether or not a font was loaded just above.
        label->setText(json->getStringValue(options, "text"));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
