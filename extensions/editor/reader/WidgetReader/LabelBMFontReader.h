#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::extension {

// Options of bitmap-font labels: font file and text.
class LabelBMFontReader : public WidgetReader {
public:
    static LabelBMFontReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;
};

} // namespace kite::extension
