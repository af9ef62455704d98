/*
 * Formats a message into a 16 KB stack buffer, cutting longer output, then prints and flushes it.
 */
#include "Classes/toolkit/GameLog.h"

#include <cstdarg>
#include <cstdio>

void gameLog(const char* format, ...)
{
    char buffer[16384] = {0};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::printf("Kite: %s\n", buffer);
    std::fflush(stdout);
}
