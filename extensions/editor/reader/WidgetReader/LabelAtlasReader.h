#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::extension {

// Options of char-map labels: applied only when the entry names all five values.
class LabelAtlasReader : public WidgetReader {
public:
    static LabelAtlasReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
