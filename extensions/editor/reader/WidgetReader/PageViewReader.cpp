/*
 * Page views take only the layout keys: this reader passes its options to the layout reader and
 * adds nothing of its own.
 */
#include "extensions/editor/reader/WidgetReader/PageViewReader.h"

namespace kite::extension {

KT_WIDGET_READER_DEFINE(PageViewReader)

void PageViewReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
}

} // namespace kite::extension
