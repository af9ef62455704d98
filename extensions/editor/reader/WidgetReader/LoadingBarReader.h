#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::extension {

// Options of loading bars: image, nine-slice size, direction, percent.
class LoadingBarReader : public WidgetReader {
public:
    static LoadingBarReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
