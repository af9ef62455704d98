#pragma once

namespace kite {

// How much a log line matters, least first.
enum class KTLogLevel { Debug = 0, Warning = 1, Error = 2 };

// Engine log line: "Kite: ", the formatted message (cut to 16,383 characters) and a newline.
// KTLog reports something that went wrong or was refused while the program goes on (a warning);
// KTLogDebug a routine step that went as it should; KTLogError a failure of the engine itself.
// The console shows the lines at or above the threshold: warnings and errors on stderr, debug
// lines on stdout.
void KTLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void KTLogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void KTLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The console's threshold: Warning unless the environment's KITE_LOG says "debug", "warning" or
// "error"; a value set here wins over the environment.
void ktSetLogLevel(KTLogLevel level);
KTLogLevel ktGetLogLevel();
// Reads "debug", "warning" or "error"; false for anything else.
bool ktParseLogLevel(const char* text, KTLogLevel& level);

// Receives each whole log line, newline included, in place of the console. It receives every
// line, whatever the threshold.
using KTLogSink = void (*)(const char* line, void* context);
// Sets the sink (with the context it is called with); null goes back to the console.
void ktSetLogSink(KTLogSink sink, void* context);

// Reports a failed engine assertion on stderr and stops the program.
[[noreturn]] void ktAssertFailed(const char* expression, const char* message, const char* file,
                                 int line, const char* function);

} // namespace kite
