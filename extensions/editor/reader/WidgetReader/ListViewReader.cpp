/*
 * Reads list-view options on top of the scroll-view ones. All ScrollViewReader options are applied
 * first. A ListView then gets its direction, gravity and item margin; any other widget stops after
 * the scroll-view options.
 */
#include "extensions/editor/reader/WidgetReader/ListViewReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UIListView.h"

namespace kite::extension {

KT_WIDGET_READER_DEFINE(ListViewReader)

void ListViewReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                const rapidjson::Value& options) {
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    auto* listView = dynamic_cast<kite::ui::ListView*>(widget);
    if (!listView)
        return;
    JsonDictHelper* json = JsonDictHelper::getInstance();
    // The direction is read as a float and truncated, so 1.0 and 1.9 both give direction 1.
    listView->setDirection(static_cast<int>(json->getFloatValue(options, "direction")));
    listView->setGravity(json->getIntValue(options, "gravity"));
    listView->setItemsMargin(json->getFloatValue(options, "itemMargin"));
}

} // namespace kite::extension
