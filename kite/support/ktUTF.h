#pragma once

// UTF-8 to 16-bit text and the 16-bit text routines the bitmap-font label lays out with.

#include <vector>

namespace kite {

// Units before the first 0 unit.
int kt_wcslen(const unsigned short* str);

// Characters in UTF-8 text, the length of each taken from its lead byte. A negative limit counts
// up to the terminating 0; otherwise only sequences that end within the first limit bytes count.
long kt_utf8_char_count(const char* p, int max);

// A new[] array of the characters cut to 16 bits and a 0 unit; malformed sequences give 0xFFFF.
// The count goes to items_written when given.
unsigned short* kt_utf8_to_utf16(const char* str_old, long len = -1, long* items_written = nullptr);

// A new[] copy of a 0-terminated 16-bit text (just the 0 unit for null).
unsigned short* kt_utf16_copy(const unsigned short* str);

std::vector<unsigned short> kt_utf16_vec_from_utf16_str(const unsigned short* str);

bool isspace_unicode(unsigned short ch);

// Drops the run of white space at the end.
void kt_utf16_trim_trailing_ws(std::vector<unsigned short>& str);

// Index of the last unit that differs from c; -1 when none.
int kt_utf16_find_last_not_char(const std::vector<unsigned short>& str, unsigned short c);

} // namespace kite
