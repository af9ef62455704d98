#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::extension {

// Options of check boxes: the five state images.
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
