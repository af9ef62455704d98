#pragma once

#include "extensions/editor/reader/WidgetPropertiesReader.h"

namespace kite::extension {

// Widget trees of UI files of version 0300 and later: classes made by the class-name factory,
// options applied by the reader registered as "<class>Reader"; a custom widget is read by the
// reader of the built-in class it derives from, and its "customProperty" text goes to the
// callback registered for its class name.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    void applyReaderProperties(WidgetReaderProtocol* reader, kite::ui::Widget* widget,
                               const rapidjson::Value& options) override;
    void applyCustomProperties(const std::string& className, kite::ui::Widget* widget,
                               const rapidjson::Value& customProperty) override;

protected:
    kite::ui::Widget* buildEntry(const rapidjson::Value& entry) override;
};

} // namespace kite::extension
