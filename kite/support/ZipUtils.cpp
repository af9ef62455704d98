/*
 * Inflates zlib, gzip and KTZ-wrapped data into malloc'ed buffers, with size limits tied to
 * kMaxInflatedLength, and unscrambles the scrambled KTZ form with a process-wide key.
 * ktInflateKTZFile reads a whole file and hands it to ktInflateKTZData. That function checks the
 * 16-byte header, calls ktDecodeEncodedPvr on the scrambled variant and then inflates the body
 * with zlib's uncompress. The key and its keystream live in one function-local PvrKey:
 * setPvrEncryptionKey fills it, clearPvrEncryptionKey wipes it and ktDecodeEncodedPvr reads it, so
 * a key must be set before scrambled data is accepted. The in-memory inflater grows its buffer by
 * doubling from a hint, while the gzip file reader grows by doubling chunks.
 */
#include "kite/support/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"

namespace kite {

namespace {

// Starting buffer size that ktInflateMemory passes as its hint: 256 KiB, which doubling takes to
// the 64 MiB limit in eight steps.
constexpr unsigned int kDefaultInflateHint = 256u * 1024u;
// Size of the first gzread request and of the first buffer; each later request doubles.
constexpr unsigned int kGZipFirstChunk = 512u * 1024u;
// Bytes before the zlib body of a KTZ file: a 4-byte magic, 16-bit compression and version fields
// at offsets 4 and 6, and a 32-bit big-endian uncompressed length at offset 12.
constexpr unsigned int kKTZHeaderLength = 16;
// Words of keystream; the scrambling index wraps back to 0 after this many.
constexpr int kKeystreamWords = 1024;

// Process-wide key state: parts means something only while set is true, and keystream only while
// keystreamMade is true.
struct PvrKey {
    unsigned int parts[4] = {0, 0, 0, 0};
    bool set = false;
    // Zero-filled block enciphered once under the key; the keystream from then on.
    unsigned int keystream[kKeystreamWords] = {};
    bool keystreamMade = false;
};

// A function-local static, so the state exists from the first call on, whatever the order of
// static initialization.
PvrKey& pvrKey() {
    static PvrKey key;
    return key;
}

// Reads four bytes most significant first, whatever the host byte order; bytes 00 00 01 00 give
// 256.
unsigned int readBigEndian32(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

// Bytes 01 02 give 258.
unsigned int readBigEndian16(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 8) | static_cast<unsigned int>(p[1]);
}

// XXTEA (corrected block TEA) encipherment of n words in place.
void xxteaEncipher(unsigned int* v, int n, const unsigned int key[4]) {
    const unsigned int delta = 0x9e3779b9;
    // For the 1024-word keystream, 52 / 1024 is 0 in integer division, so exactly 6 rounds run; n
    // must be positive.
    unsigned int rounds = 6 + 52 / static_cast<unsigned int>(n);
    unsigned int sum = 0;
    unsigned int z = v[n - 1];
    do {
        sum += delta;
        unsigned int e = (sum >> 2) & 3;
        int p = 0;
        // Each word is mixed with z (the word just updated), y (the next word, not yet updated)
        // and a key word picked by p and e.
        for (; p < n - 1; p++) {
            unsigned int y = v[p + 1];
            z = v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
                        ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
        }
        // The last word wraps around to v[0] as its y; p equals n - 1 here, and that value selects
        // its key word.
        unsigned int y = v[0];
        z = v[n - 1] +=
            (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    } while (--rounds);
}

} // namespace

// *out and *outLength are reset first, so every failure path leaves them null and 0.
int ZipUtils::ktInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                      unsigned char** out, unsigned int* outLength,
                                      unsigned int outLengthHint) {
    *out = nullptr;
    *outLength = 0;
    if (!in || outLengthHint == 0)
        return Z_DATA_ERROR;
    // Clamps the hint so the first allocation never exceeds the limit.
    if (outLengthHint > kMaxInflatedLength)
        outLengthHint = kMaxInflatedLength;
    unsigned int bufferSize = outLengthHint;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(bufferSize));
    if (!buffer)
        return Z_MEM_ERROR;

    z_stream stream;
    memset(&stream, 0, sizeof stream);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = bufferSize;
    // 15 + 32: a zlib or gzip header is detected from the data.
    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK) {
        free(buffer);
        return err;
    }
    for (;;) {
        // All input is supplied at once, so each call fills as much of the output buffer as it
        // can.
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) {
            *outLength = static_cast<unsigned int>(stream.total_out);
            err = inflateEnd(&stream);
            break;
        }
        // No preset dictionary is ever supplied here, so such streams are treated as corrupt.
        if (err == Z_NEED_DICT)
            err = Z_DATA_ERROR;
        if (err == Z_DATA_ERROR || err == Z_MEM_ERROR) {
            inflateEnd(&stream);
            break;
        }
        if (stream.avail_out != 0) {
            // The input ended before the stream did.
            err = Z_DATA_ERROR;
            inflateEnd(&stream);
            break;
        }
        // Only a full output buffer gets past the checks above; once the buffer already has the
        // limit's size, the data is refused rather than grown.
        if (bufferSize >= kMaxInflatedLength) {
            KTLog("inflate: data grows past %u bytes, refused", kMaxInflatedLength);
            err = Z_MEM_ERROR;
            inflateEnd(&stream);
            break;
        }
        // Doubles, capped at the limit: from 48 MiB the next size is 64 MiB rather than 96 MiB.
        unsigned int grown =
            bufferSize > kMaxInflatedLength / 2 ? kMaxInflatedLength : bufferSize * 2;
        unsigned char* bigger = static_cast<unsigned char*>(realloc(buffer, grown));
        if (!bigger) {
            err = Z_MEM_ERROR;
            inflateEnd(&stream);
            break;
        }
        buffer = bigger;
        // realloc may move the block, so next_out is rebuilt from the new base, just past what has
        // been written.
        stream.next_out = buffer + bufferSize;
        stream.avail_out = grown - bufferSize;
        bufferSize = grown;
    }
    // Also catches a failing inflateEnd after a complete stream.
    if (err != Z_OK) {
        free(buffer);
        *outLength = 0;
        return err;
    }
    *out = buffer;
    return Z_OK;
}

// Turns the status-returning form into a length return: any status other than Z_OK frees the
// buffer and yields 0.
int ZipUtils::ktInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                      unsigned char** out, unsigned int outLengthHint) {
    unsigned int outLength = 0;
    int err = ktInflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint);
    if (err != Z_OK || !*out) {
        if (*out)
            free(*out);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

int ZipUtils::ktInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    return ktInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

// Reads through zlib's gz layer, which also passes non-gzip files through unchanged; on success
// *out owns the malloc'ed bytes.
int ZipUtils::ktInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path)
        return -1;
    gzFile in = gzopen(path, "rb");
    if (!in)
        return -1;
    // Before each read, total - length == chunk, so the read fits exactly in the free tail; totals
    // run 512 KiB, 1.5 MiB, 3.5 MiB and so on.
    unsigned int chunk = kGZipFirstChunk;
    unsigned int total = chunk;
    unsigned int length = 0;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(total));
    if (!buffer) {
        gzclose(in);
        return -1;
    }
    for (;;) {
        int read = gzread(in, buffer + length, chunk);
        if (read < 0) {
            free(buffer);
            gzclose(in);
            return -1;
        }
        length += static_cast<unsigned int>(read);
        // A short read means the end of the file was reached; a full chunk may have more behind
        // it.
        if (read == 0 || static_cast<unsigned int>(read) < chunk)
            break;
        if (total >= kMaxInflatedLength) {
            KTLog("gzip file %s inflates past %u bytes, refused", path, kMaxInflatedLength);
            free(buffer);
            gzclose(in);
            return -1;
        }
        chunk *= 2;
        total += chunk;
        unsigned char* bigger = static_cast<unsigned char*>(realloc(buffer, total));
        if (!bigger) {
            free(buffer);
            gzclose(in);
            return -1;
        }
        buffer = bigger;
    }
    gzclose(in);
    *out = buffer;
    return static_cast<int>(length);
}

// The file bytes are freed here, after being unscrambled in place if they were scrambled; *out
// gets the separate malloc'ed result.
int ZipUtils::ktInflateKTZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path)
        return -1;
    unsigned long length = 0;
    unsigned char* data = KTFileUtils::sharedFileUtils()->getFileData(path, "rb", &length);
    if (!data)
        return -1;
    int result = ktInflateKTZData(data, length, out);
    delete[] data;
    if (result < 0)
        KTLog("KTZ file %s could not be read", path);
    return result;
}

int ZipUtils::ktInflateKTZData(unsigned char* data, unsigned long length, unsigned char** out) {
    *out = nullptr;
    if (!data || length < kKTZHeaderLength) {
        KTLog("KTZ data shorter than its header");
        return -1;
    }
    // Both fields are read before the magic is checked; the length check above keeps these reads
    // within the buffer.
    unsigned int compression = readBigEndian16(data + 4);
    unsigned int version = readBigEndian16(data + 6);
    // Plain form: version up to 2 and compression 0.
    if (memcmp(data, "KTZ!", 4) == 0) {
        if (version > 2 || compression != 0)
            return -1;
    } else if (memcmp(data, "KTZp", 4) == 0) {
        if (version != 0 || compression != 0)
            return -1;
        if (!hasPvrEncryptionKey()) {
            KTLog("scrambled KTZ data refused: no key is set");
            return -1;
        }
        // Words from offset 12 on, the length field included; copied out so the words are
        // read aligned whatever the buffer.
        size_t words = (length - 12) / 4;
        // length is at least 16 here, so words is at least 1; the 1 to 3 bytes after the last
        // whole word are left as they are.
        unsigned int* scratch = static_cast<unsigned int*>(malloc(words * 4 + 4));
        if (!scratch)
            return -1;
        memcpy(scratch, data + 12, words * 4);
        ktDecodeEncodedPvr(scratch, static_cast<int>(words));
        // Written back so that the length field at 12 and the body at 16 are read unscrambled
        // below.
        memcpy(data + 12, scratch, words * 4);
        free(scratch);
    } else {
        return -1;
    }

    // Bytes 00 01 00 00 declare 65536 bytes.
    unsigned int expected = readBigEndian32(data + 12);
    // Checked before malloc, so a header cannot make this allocate more than the limit.
    if (expected == 0 || expected > kMaxInflatedLength) {
        KTLog("KTZ data declares %u bytes, refused", expected);
        return -1;
    }
    unsigned char* buffer = static_cast<unsigned char*>(malloc(expected));
    if (!buffer)
        return -1;
    uLongf produced = expected;
    // uncompress expects a zlib-wrapped body, not gzip; produced must match expected exactly, so a
    // stream that inflates short also fails.
    int err = uncompress(buffer, &produced, data + kKTZHeaderLength,
                         static_cast<uLong>(length - kKTZHeaderLength));
    if (err != Z_OK || produced != expected) {
        KTLog("KTZ data does not inflate to its declared %u bytes", expected);
        free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(expected);
}

// XOR with the keystream is its own inverse, so the same pass scrambles and unscrambles. It does
// nothing when no key is set, data is null or count is not positive.
void ZipUtils::ktDecodeEncodedPvr(unsigned int* data, int count) {
    PvrKey& key = pvrKey();
    if (!key.set || !data || count <= 0)
        return;
    // Built lazily once per key; setPvrEncryptionKey clears keystreamMade, so a new key rebuilds
    // it.
    if (!key.keystreamMade) {
        memset(key.keystream, 0, sizeof key.keystream);
        xxteaEncipher(key.keystream, kKeystreamWords, key.parts);
        key.keystreamMade = true;
    }
    const int securedWords = 512;
    const int distance = 64;
    int b = 0;
    int i = 0;
    // Each of the first 512 words is XORed, with keystream words 0 to 511.
    for (; i < count && i < securedWords; i++) {
        data[i] ^= key.keystream[b++];
        if (b >= kKeystreamWords)
            b = 0;
    }
    // After that only every 64th word is touched, continuing the keystream at 512 and wrapping at
    // 1024: for count 1000, words 512, 576, ..., 960 change, using keystream words 512 to 519.
    for (; i < count; i += distance) {
        data[i] ^= key.keystream[b++];
        if (b >= kKeystreamWords)
            b = 0;
    }
}

void ZipUtils::setPvrEncryptionKey(unsigned int k0, unsigned int k1, unsigned int k2,
                                   unsigned int k3) {
    PvrKey& key = pvrKey();
    key.parts[0] = k0;
    key.parts[1] = k1;
    key.parts[2] = k2;
    key.parts[3] = k3;
    key.set = true;
    // Makes the next decode build the keystream of the new key.
    key.keystreamMade = false;
}

void ZipUtils::clearPvrEncryptionKey() {
    PvrKey& key = pvrKey();
    // Assigning a default PvrKey zeroes the parts and the keystream and clears both flags.
    key = PvrKey();
}

bool ZipUtils::hasPvrEncryptionKey() {
    return pvrKey().set;
}

} // namespace kite
