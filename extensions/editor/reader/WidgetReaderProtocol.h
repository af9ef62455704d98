#pragma once

namespace kite::extension {

// What the class-name factory hands out for "<ClassName>Reader": the per-widget option readers
// derive from it (and from KTObject), so a name that registered something else is refused.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
};

} // namespace kite::extension
