#pragma once

namespace kite {

// Engine log line: "Kite: ", the formatted message (cut to 16,383 characters) and a newline, on
// stdout, or handed to the log sink when one is set.
void KTLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives each whole log line, newline included, in place of stdout.
using KTLogSink = void (*)(const char* line, void* context);
// Sets the sink (with the context it is called with); null goes back to stdout.
void ktSetLogSink(KTLogSink sink, void* context);

// Reports a failed engine assertion on stderr and stops the program.
[[noreturn]] void ktAssertFailed(const char* expression, const char* message, const char* file,
                                 int line, const char* function);

} // namespace kite
