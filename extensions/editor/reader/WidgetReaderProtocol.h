#pragma once

#include <rapidjson/document.h>

namespace kite::ui {
class Widget;
} // namespace kite::ui

namespace kite::extension {

// What the class-name factory hands out for "<ClassName>Reader": the per-widget option readers
// derive from it (and from KTObject), so a name that registered something else is refused.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    // Applies a widget entry's "options" to the widget the factory made for it.
    virtual void setPropsFromJsonDictionary(kite::ui::Widget* widget,
                                            const rapidjson::Value& options) = 0;
};

} // namespace kite::extension
