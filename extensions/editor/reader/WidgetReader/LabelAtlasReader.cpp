/*
 * Sets a char-map label's text, atlas file, item size and start character in a single setProperty
 * call. That call happens only when all five keys are present and "charMapFileData" gives a path
 * of resource kind 0. Otherwise the label keeps what it had.
 */
#include "extensions/editor/reader/WidgetReader/LabelAtlasReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UILabelAtlas.h"

namespace kite::extension {

using kite::ui::LabelAtlas;

KT_WIDGET_READER_DEFINE(LabelAtlasReader)

void LabelAtlasReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* atlas = dynamic_cast<LabelAtlas*>(widget);
    JsonDictHelper* json = JsonDictHelper::getInstance();
    const std::string& folder = fileFolder();
    // The && short-circuits, so after the first missing key no further lookups are made; options
    // lacking only "itemHeight" end with complete false and no setProperty.
    bool complete = true;
    for (const char* key :
         {"stringValue", "charMapFile", "itemWidth", "itemHeight", "startCharMap"})
        complete = complete && json->hasMember(options, key);
    const rapidjson::Value& entry = json->getSubValue(options, "charMapFileData");
    // Only a char-map file of its own (kind 0) is read; the "charMapFile" value is not.
    const char* path = json->getStringValue(entry, "path");
    // The cast is checked here rather than first, so a widget that is not a char-map label still
    // gets the base and colour options.
    if (atlas && complete && json->getIntValue(entry, "resourceType") == 0 && path) {
        const char* text = json->getStringValue(options, "stringValue", "");
        const char* start = json->getStringValue(options, "startCharMap", "");
        // The path is joined to the folder by plain concatenation with no separator added, so a
        // folder "ui/" and path "digits.png" give "ui/digits.png".
        atlas->setProperty(text, folder + path, json->getIntValue(options, "itemWidth"),
                           json->getIntValue(options, "itemHeight"), start);
    }
    setColorPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
