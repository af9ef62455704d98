#pragma once

namespace kite {

// Nodes that show a text.
class KTLabelProtocol {
public:
    virtual ~KTLabelProtocol() = default;
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

} // namespace kite
