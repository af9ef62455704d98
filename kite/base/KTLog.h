#pragma once

namespace kite {

// Engine log line: "Kite: ", the formatted message (cut to 16,383 characters) and a newline, on
// stdout.
void KTLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports a failed engine assertion on stderr and stops the program.
[[noreturn]] void ktAssertFailed(const char* expression, const char* message, const char* file,
                                 int line, const char* function);

} // namespace kite
