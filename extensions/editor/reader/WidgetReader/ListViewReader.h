#pragma once

#include "extensions/editor/reader/WidgetReader/ScrollViewReader.h"

namespace kite::extension {

// Options of list views: the scroll-view keys, then direction, gravity and item margin.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
