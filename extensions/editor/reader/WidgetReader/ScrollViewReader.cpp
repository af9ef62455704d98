/*
 * Applies a scroll view's options in three steps. The layout keys go through the layout reader
 * first. The scroll keys follow, only when the widget really is a scroll view. The colour, anchor
 * and flip keys shared by every reader come last.
 */
#include "extensions/editor/reader/WidgetReader/ScrollViewReader.h"

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/widgets/UIScrollView.h"

namespace kite::extension {

using kite::ui::ScrollView;

KT_WIDGET_READER_DEFINE(ScrollViewReader)

void ScrollViewReader::setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
    if (auto* scrollView = dynamic_cast<ScrollView*>(widget))
        setScrollKeys(scrollView, options);
    setColorPropsFromJsonDictionary(widget, options);
}

// Inner size, direction and bounce are set on every call whether or not their keys are present, so
// absent keys take whatever the accessors return for them.
void ScrollViewReader::setScrollKeys(ScrollView* scrollView, const rapidjson::Value& options) {
    JsonDictHelper* json = JsonDictHelper::getInstance();
    scrollView->setInnerContainerSize(KTSize(json->getFloatValue(options, "innerWidth"),
                                             json->getFloatValue(options, "innerHeight")));
    // Written as a number that may carry a fraction; cut toward zero.
    scrollView->setDirection(static_cast<int>(json->getFloatValue(options, "direction")));
    scrollView->setBounceEnabled(json->getBoolValue(options, "bounceEnable"));
}

} // namespace kite::extension
