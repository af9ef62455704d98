#pragma once

namespace kite {

// The engine version text, "2.2.3".
const char* kiteVersion();

} // namespace kite
