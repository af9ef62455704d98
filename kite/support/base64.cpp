/*
 * Decodes base64 text into a new[] buffer. base64Decode checks its arguments and sizes the output.
 * decodeInto builds the symbol tables, packs each four symbols into three bytes and handles a
 * final padded group.
 */
#include "kite/support/base64.h"

#include <cstddef>

namespace kite {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Decodes into out (sized by the caller); returns false for a group cut to one symbol before "=".
bool decodeInto(const unsigned char* in, unsigned int inLength, unsigned char* out,
                unsigned int* outLength) {
    // The lookup tables are rebuilt on every call; isSymbol tells 'A', whose value is 0, apart
    // from a byte outside the alphabet.
    bool isSymbol[256] = {};
    unsigned char value[256] = {};
    for (int i = 0; i < 64; ++i) {
        isSymbol[static_cast<unsigned char>(kAlphabet[i])] = true;
        value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }

    unsigned int bits = 0;
    int charCount = 0;
    unsigned int written = 0;
    bool sawPad = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        unsigned char c = in[i];
        if (c == '=') {
            sawPad = true;
            break;
        }
        if (!isSymbol[c]) {
            continue;
        }
        // Six bits per symbol accumulate in bits, which is shifted left after each of the first
        // three symbols, so four symbols fill 24 bits.
        bits += value[c];
        if (++charCount == 4) {
            out[written++] = static_cast<unsigned char>(bits >> 16);
            out[written++] = static_cast<unsigned char>((bits >> 8) & 0xff);
            out[written++] = static_cast<unsigned char>(bits & 0xff);
            bits = 0;
            charCount = 0;
        } else {
            bits <<= 6;
        }
    }

    // Without "=", a trailing group of 2 or 3 symbols is dropped. With it, 2 symbols hold 18 bits
    // after the shift, whose top 8 are bits >> 10. 3 symbols hold 24 bits after the shift and give
    // two bytes.
    if (sawPad) {
        switch (charCount) {
            case 1:
                *outLength = 0;
                return false;
            case 2:
                out[written++] = static_cast<unsigned char>(bits >> 10);
                break;
            case 3:
                out[written++] = static_cast<unsigned char>(bits >> 16);
                out[written++] = static_cast<unsigned char>((bits >> 8) & 0xff);
                break;
            default:
                break;
        }
    }
    *outLength = written;
    return true;
}

} // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    if (!out) {
        return 0;
    }
    if (!in && inLength > 0) {
        *out = nullptr;
        return 0;
    }
    // Sized in integer arithmetic: a float product loses precision on long texts.
    unsigned int outLength = 0;
    *out = new unsigned char[static_cast<size_t>(inLength) * 3 / 4 + 1];
    // Empty input returns 0, but *out still holds the 1-byte buffer, which the caller deletes.
    if (inLength == 0) {
        return 0;
    }
    if (!decodeInto(in, inLength, *out, &outLength)) {
        delete[] * out;
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

} // namespace kite
