#pragma once

namespace kite {

// zlib helpers for compressed data inside resource files, and the readers of gzip- and
// KTZ-wrapped texture files. Every output buffer is malloc'ed and belongs to the caller, who
// frees it with free().
class ZipUtils {
public:
    // Inflated data larger than this is refused: a small hostile file must not make us
    // allocate gigabytes.
    static constexpr unsigned int kMaxInflatedLength = 64u * 1024u * 1024u;

    // zlib status (0 on success); *out and *outLength hold the result on success. The gzip or
    // zlib header is detected from the data.
    static int ktInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                       unsigned char** out, unsigned int* outLength,
                                       unsigned int outLengthHint);
    // Inflated length, or 0 with *out null on failure.
    static int ktInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                       unsigned char** out, unsigned int outLengthHint);
    static int ktInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

    // Length read, or -1 on failure.
    static int ktInflateGZipFile(const char* path, unsigned char** out);
    // Uncompressed length, or -1 on failure.
    static int ktInflateKTZFile(const char* path, unsigned char** out);
    // The same for a KTZ file already in memory; the scrambled form is unscrambled in place.
    static int ktInflateKTZData(unsigned char* data, unsigned long length, unsigned char** out);

    // Unscrambles words of a scrambled KTZ file in place. Needs the key.
    static void ktDecodeEncodedPvr(unsigned int* data, int count);

    // The key of scrambled KTZ files is never built in: a host that ships such files sets it
    // from its settings. Without it scrambled files are refused.
    static void setPvrEncryptionKey(unsigned int k0, unsigned int k1, unsigned int k2,
                                    unsigned int k3);
    static void clearPvrEncryptionKey();
    static bool hasPvrEncryptionKey();
};

} // namespace kite
