#pragma once

#include "extensions/editor/reader/WidgetReader/LayoutReader.h"

namespace kite::extension {

// Options of page views: the layout keys only; pages are the entry's children.
class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
