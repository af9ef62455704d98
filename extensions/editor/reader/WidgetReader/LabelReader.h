#pragma once

#include "extensions/editor/reader/WidgetReader/WidgetReader.h"

namespace kite::ui {
class Label;
} // namespace kite::ui

namespace kite::extension {

// Options of text labels ("Label", "TextArea").
class LabelReader : public WidgetReader {
public:
    static LabelReader* getInstance();
    static KTObject* createInstance();

    void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                    const rapidjson::Value& options) override;

    // The label keys, the same in both file versions.
    static void setLabelKeys(kite::ui::Label* label, const rapidjson::Value& options);
};

} // namespace kite::extension
