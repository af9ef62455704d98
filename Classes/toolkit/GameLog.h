#pragma once

// The game's log line: "Kite: " followed by the formatted message, like the engine's own.
void gameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
