/*
 * Converts UTF-8 to 16-bit units and provides small helpers for 0-terminated and vector 16-bit
 * text. kt_utf8_to_utf16 first counts characters with kt_utf8_char_count, then decodes exactly
 * that many. Both walk the same sequence boundaries through boundedLength, so neither reads past a
 * 0 byte.
 */
#include "kite/support/ktUTF.h"

#include <cstddef>

namespace kite {

namespace {

// Lengths follow the lead-byte ranges, including the 5- and 6-byte forms; stray continuation bytes
// (0x80 to 0xBF) and 0xFE or 0xFF count as one byte.
int sequenceLength(unsigned char lead) {
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    return 1;
}

// Bytes of the sequence at p, cut short at a 0 byte.
int boundedLength(const unsigned char* p) {
    int n = sequenceLength(*p);
    for (int k = 1; k < n; ++k)
        if (p[k] == 0)
            return k;
    return n;
}

} // namespace

int kt_wcslen(const unsigned short* str) {
    int n = 0;
    if (str)
        while (str[n])
            ++n;
    return n;
}

// With max 4 and text of "a" followed by a 3-byte and a 2-byte character, the count is 2: the
// 3-byte character ends at byte 4, and the next one starts at max.
long kt_utf8_char_count(const char* p, int max) {
    if (!p)
        return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    long count = 0;
    long pos = 0;
    while (s[pos] && (max < 0 || pos < max)) {
        int n = boundedLength(s + pos);
        if (max >= 0 && pos + n > max)
            break;
        pos += n;
        ++count;
    }
    return count;
}

unsigned short* kt_utf8_to_utf16(const char* str_old, long len, long* items_written) {
    // len is narrowed to int for the count, and the default -1 means up to the terminator; null
    // text gives count 0 and an array holding only the 0 unit.
    long count = kt_utf8_char_count(str_old, static_cast<int>(len));
    if (items_written)
        *items_written = count;
    unsigned short* out = new unsigned short[count + 1];
    const unsigned char* s = reinterpret_cast<const unsigned char*>(str_old);
    for (long i = 0; i < count; ++i) {
        unsigned char lead = *s;
        int n = boundedLength(s);
        unsigned int value;
        // Keeps the payload bits of the lead byte; a byte with no valid lead pattern becomes
        // 0xFFFF at once.
        if (lead < 0x80)
            value = lead;
        else if ((lead & 0xE0) == 0xC0)
            value = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            value = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            value = lead & 0x07;
        else if ((lead & 0xFC) == 0xF8)
            value = lead & 0x03;
        else if ((lead & 0xFE) == 0xFC)
            value = lead & 0x01;
        else
            value = 0xFFFF;
        if (value != 0xFFFF || lead < 0x80) {
            // A sequence cut short by the terminator is as malformed as a bad follow-up byte.
            if (n != sequenceLength(lead))
                value = 0xFFFF;
            // Each continuation byte adds 6 bits: the sequence F0 9F 98 80 builds 0x1F600, which
            // the cast below cuts to 0xF600.
            for (int k = 1; k < n && value != 0xFFFF; ++k) {
                if ((s[k] & 0xC0) != 0x80)
                    value = 0xFFFF;
                else
                    value = (value << 6) | (s[k] & 0x3F);
            }
        }
        out[i] = static_cast<unsigned short>(value & 0xFFFF);
        // Advances by the bounded length, the same step the count used.
        s += n;
    }
    out[count] = 0;
    return out;
}

unsigned short* kt_utf16_copy(const unsigned short* str) {
    int n = kt_wcslen(str);
    unsigned short* out = new unsigned short[n + 1];
    for (int i = 0; i < n; ++i)
        out[i] = str[i];
    out[n] = 0;
    return out;
}

std::vector<unsigned short> kt_utf16_vec_from_utf16_str(const unsigned short* str) {
    return std::vector<unsigned short>(str, str + kt_wcslen(str));
}

// True for the code points of Unicode's White_Space property.
bool isspace_unicode(unsigned short ch) {
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 ||
           ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 ||
           ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

void kt_utf16_trim_trailing_ws(std::vector<unsigned short>& str) {
    while (!str.empty() && isspace_unicode(str.back()))
        str.pop_back();
}

// Scans from the back; an empty vector, or one made only of c, gives -1.
int kt_utf16_find_last_not_char(const std::vector<unsigned short>& str, unsigned short c) {
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i)
        if (str[static_cast<size_t>(i)] != c)
            return i;
    return -1;
}

} // namespace kite
