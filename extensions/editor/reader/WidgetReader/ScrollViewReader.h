#pragma once

#include "extensions/editor/reader/WidgetReader/LayoutReader.h"

namespace kite::ui {
class ScrollView;
} // namespace kite::ui

namespace kite::extension {

// Options of scroll views: the layout keys, then inner size, direction and bounce.
class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;

    // The scroll keys shared with the older file version: inner size, direction, bounce.
    static void setScrollKeys(kite::ui::ScrollView* scrollView, const rapidjson::Value& options);
};

} // namespace kite::extension
