/*
 * Parses a bitmap-font description into glyph rectangles, offsets and advances keyed by character
 * code, plus kerning amounts keyed by code pair, padding, line height and the page image path. It
 * also caches parsed configurations by file name. Loading reads the file, splits it on newlines
 * and routes each line by its leading words to one line parser. Each parser reads key=value fields
 * and checks them against ranges; on any failure it skips the line through the bad-line reporter
 * that parseConfigText installs for the duration of the parse. The set of character codes is built
 * during the parse and handed back by parseFontFile.
 */
#include "kite/labels/KTBMFontConfiguration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTFileUtils.h"

namespace kite {

namespace {

// Cache of parsed configurations keyed by file name. It is created on the first load and deleted
// by the purge.
KTDictionary* s_configurations = nullptr;

// Bad lines of one file are reported up to this many; the rest are only counted.
constexpr int kLoggedBadLines = 4;

// Counts every bad line but logs only the first few, each cut to 80 characters.
struct BadLines {
    const char* file;
    int count = 0;
    void report(const std::string& line, const char* why) {
        if (++count <= kLoggedBadLines)
            KTLog("bitmap font %s: skipped line (%s): %.80s", file, why, line.c_str());
    }
};

// Points at the reporter of the parse in progress and is null otherwise. The line parsers report
// through it, so they are called only from parseConfigText.
BadLines* s_badLines = nullptr;

// A carriage return counts as blank, so a value at the end of a CRLF line stops before it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The text after "key=" where the key starts a field, up to the next blank; false without it.
bool fieldValue(const std::string& line, const char* key, std::string& value) {
    size_t keyLength = strlen(key);
    size_t at = 0;
    while ((at = line.find(key, at)) != std::string::npos) {
        // Matches only whole keys. In "xoffset=2 x=5", the key x is first found inside xoffset and
        // rejected because no '=' follows, so the search moves on to x=5. A key preceded by a
        // non-blank character is rejected the same way.
        if ((at == 0 || isBlank(line[at - 1])) && line.compare(at + keyLength, 1, "=") == 0) {
            size_t start = at + keyLength + 1;
            size_t end = start;
            while (end < line.size() && !isBlank(line[end]))
                ++end;
            value = line.substr(start, end - start);
            return true;
        }
        at += keyLength;
    }
    return false;
}

// Accepts only a whole decimal number within [low, high]. Empty text, trailing characters such as
// "12a", or overflow reported through errno all give false and leave out untouched.
bool parseLong(const std::string& text, long low, long high, long& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(text.c_str(), &end, 10);
    if (errno || *end || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool intField(const std::string& line, const char* key, long low, long high, long& out) {
    std::string value;
    return fieldValue(line, key, value) && parseLong(value, low, high, out);
}

// Applies the same rules to floats. The finiteness check rejects the inf and nan that strtof
// accepts.
bool floatField(const std::string& line, const char* key, float low, float high, float& out) {
    std::string value;
    if (!fieldValue(line, key, value) || value.empty())
        return false;
    char* end = nullptr;
    float v = strtof(value.c_str(), &end);
    if (*end || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Largest page image side and line height a font may name.
constexpr float kMaxPixels = 65535.0f;

} // namespace

KTBMFontConfiguration::KTBMFontConfiguration() = default;

KTBMFontConfiguration::~KTBMFontConfiguration() {
    m_fontDefDictionary.clear();
    m_kerning.clear();
    m_atlasName.clear();
    KT_SAFE_DELETE(m_characterSet);
}

KTBMFontConfiguration* KTBMFontConfiguration::create(const char* FNTfile) {
    return ktCreateWith<KTBMFontConfiguration>(
        [&](KTBMFontConfiguration* config) { return config->initWithFNTfile(FNTfile); });
}

// Succeeds whenever the file could be read, even if it held no valid glyph line.
bool KTBMFontConfiguration::initWithFNTfile(const char* FNTfile) {
    m_characterSet = parseFontFile(FNTfile);
    return m_characterSet != nullptr;
}

std::set<unsigned int>* KTBMFontConfiguration::parseFontFile(const char* controlFile) {
    if (!controlFile)
        return nullptr;
    std::string fullPath = KTFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
    KTString* contents = KTString::createWithContentsOfFile(fullPath.c_str());
    if (!contents) {
        KTLog("bitmap font %s could not be read", controlFile);
        return nullptr;
    }
    // The parse fills the member set, which is then detached and returned. The caller owns the
    // result, and the member stays null until initWithFNTfile stores it.
    KT_SAFE_DELETE(m_characterSet);
    m_characterSet = new std::set<unsigned int>();
    // strlen bounds the text at its first zero byte.
    parseConfigText(contents->getCString(), strlen(contents->getCString()), controlFile);
    std::set<unsigned int>* set = m_characterSet;
    m_characterSet = nullptr;
    return set;
}

void KTBMFontConfiguration::parseConfigText(const char* text, size_t length,
                                            const char* controlFile) {
    if (!m_characterSet)
        m_characterSet = new std::set<unsigned int>();
    if (!text)
        return;
    // The text ends at its first zero byte.
    const char* zero = static_cast<const char*>(memchr(text, 0, length));
    if (zero)
        length = static_cast<size_t>(zero - text);

    // Installed for this parse only and cleared before returning, since it points at a local.
    BadLines bad{controlFile ? controlFile : ""};
    s_badLines = &bad;
    size_t start = 0;
    while (start < length) {
        // Splits on newlines, and the last line needs none. An empty line yields an empty string
        // that matches no prefix.
        const char* newline = static_cast<const char*>(memchr(text + start, '\n', length - start));
        size_t end = newline ? static_cast<size_t>(newline - text) : length;
        std::string line(text + start, end - start);
        start = end + 1;

        // Prefixes are tested in order. "chars c" must come before "char", which it also starts
        // with, so the count line is skipped rather than parsed as a glyph. Lines with no known
        // prefix are ignored.
        if (line.rfind("info face", 0) == 0)
            parseInfoLine(line);
        else if (line.rfind("common lineHeight", 0) == 0)
            parseCommonLine(line);
        else if (line.rfind("page id", 0) == 0)
            parsePageLine(line, controlFile ? controlFile : "");
        else if (line.rfind("chars c", 0) == 0)
            continue;
        else if (line.rfind("char", 0) == 0)
            parseCharLine(line);
        else if (line.rfind("kerning first", 0) == 0)
            parseKerningLine(line);
    }
    if (bad.count > kLoggedBadLines)
        KTLog("bitmap font %s: %d more lines skipped", bad.file, bad.count - kLoggedBadLines);
    s_badLines = nullptr;
}

void KTBMFontConfiguration::parseInfoLine(const std::string& line) {
    std::string value;
    long v[4];
    int n = 0;
    // padding=1,2,3,4 gives top 1, right 2, bottom 3 and left 4. The comma check requires exactly
    // four parts: "1,2,3" stops at the third part with n at 2, and "1,2,3,4,5" stops at the fourth
    // with n at 3. Both leave the padding unchanged.
    if (fieldValue(line, "padding", value)) {
        size_t start = 0;
        for (; n < 4; ++n) {
            size_t comma = value.find(',', start);
            // With no further comma, the length is npos, which takes the rest of the value.
            std::string part =
                value.substr(start, comma == std::string::npos ? comma : comma - start);
            if (!parseLong(part, INT32_MIN, INT32_MAX, v[n]) ||
                (comma == std::string::npos) != (n == 3))
                break;
            start = comma + 1;
        }
    }
    if (n != 4) {
        s_badLines->report(line, "no padding");
        return;
    }
    // Written top, right, bottom, left.
    m_padding.top = static_cast<int>(v[0]);
    m_padding.right = static_cast<int>(v[1]);
    m_padding.bottom = static_cast<int>(v[2]);
    m_padding.left = static_cast<int>(v[3]);
}

void KTBMFontConfiguration::parseCommonLine(const std::string& line) {
    long height;
    // A line height from 0 to 65535 replaces the previous one; otherwise the previous height
    // stays.
    if (!intField(line, "lineHeight", 0, static_cast<long>(kMaxPixels), height)) {
        s_badLines->report(line, "line height missing or out of range");
        return;
    }
    m_commonHeight = static_cast<int>(height);
}

void KTBMFontConfiguration::parsePageLine(const std::string& line, const char* fntFile) {
    std::string name;
    // A quoted name wins and may contain blanks: file="a b.png" gives a b.png. Without quotes, the
    // unquoted file value is used, and one holding a stray quote is dropped.
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos)
        name = line.substr(open + 1, close - open - 1);
    else if (fieldValue(line, "file", name) && name.find('"') != std::string::npos)
        name.clear();
    if (name.empty()) {
        s_badLines->report(line, "no page file");
        return;
    }
    // Resolved relative to the font file's path.
    m_atlasName = KTFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile);
}

void KTBMFontConfiguration::parseCharLine(const std::string& line) {
    long id, xOffset, yOffset, xAdvance;
    float x, y, width, height;
    // Texts are 16-bit units: a code past them could never be shown.
    if (!intField(line, "id", 0, 0xFFFF, id) || !floatField(line, "x", 0, kMaxPixels, x) ||
        !floatField(line, "y", 0, kMaxPixels, y) ||
        !floatField(line, "width", 0, kMaxPixels, width) ||
        !floatField(line, "height", 0, kMaxPixels, height) ||
        !intField(line, "xoffset", INT16_MIN, INT16_MAX, xOffset) ||
        !intField(line, "yoffset", INT16_MIN, INT16_MAX, yOffset) ||
        !intField(line, "xadvance", INT16_MIN, INT16_MAX, xAdvance)) {
        s_badLines->report(line, "glyph field missing or out of range");
        return;
    }
    // A later line with the same id replaces the earlier definition, and the code set keeps a
    // single entry for it.
    ktBMFontDef def;
    def.charID = static_cast<unsigned int>(id);
    def.rect = KTRect(x, y, width, height);
    def.xOffset = static_cast<short>(xOffset);
    def.yOffset = static_cast<short>(yOffset);
    def.xAdvance = static_cast<short>(xAdvance);
    m_fontDefDictionary[def.charID] = def;
    m_characterSet->insert(def.charID);
}

void KTBMFontConfiguration::parseKerningLine(const std::string& line) {
    long first, second, amount;
    if (!intField(line, "first", 0, 0xFFFF, first) ||
        !intField(line, "second", 0, 0xFFFF, second) ||
        !intField(line, "amount", INT16_MIN, INT16_MAX, amount)) {
        s_badLines->report(line, "kerning field missing or out of range");
        return;
    }
    // The first code goes in the high 16 bits and the second in the low bits: first 65 and second
    // 86 give 65*65536+86 = 4259926. Both are limited to 0xFFFF, so distinct pairs get distinct
    // keys.
    uint32_t key = (static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(second) & 0xffff);
    m_kerning[key] = static_cast<int>(amount);
}

const ktBMFontDef* KTBMFontConfiguration::glyphDefinition(unsigned int code) const {
    auto it = m_fontDefDictionary.find(code);
    // Points into the map, so it stays valid while the configuration lives and its map is not
    // changed.
    return it == m_fontDefDictionary.end() ? nullptr : &it->second;
}

int KTBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const {
    // Uses the same packing as the parser, and returns 0 when the pair has no entry.
    auto it = m_kerning.find((first << 16) | (second & 0xffff));
    return it == m_kerning.end() ? 0 : it->second;
}

// Returns the cached configuration for a name already loaded, so each file is parsed once until a
// purge. A failed load is not cached and is tried again on the next call.
KTBMFontConfiguration* ktLoadBMFontConfiguration(const char* file) {
    if (!file)
        return nullptr;
    if (!s_configurations) {
        s_configurations = new KTDictionary();
        // The purge step is registered with the director once, together with creating the
        // dictionary.
        KTDirector::setPurgeStep(kKTPurgeBitmapFontCache, &ktPurgeBMFontConfigurations);
    }
    if (KTObject* cached = s_configurations->objectForKey(std::string(file)))
        return static_cast<KTBMFontConfiguration*>(cached);
    KTBMFontConfiguration* config = KTBMFontConfiguration::create(file);
    if (config)
        s_configurations->setObject(config, std::string(file));
    return config;
}

void ktPurgeBMFontConfigurations() {
    if (s_configurations) {
        s_configurations->removeAllObjects();
        // Nulled so the next load builds a fresh dictionary and registers the purge step again.
        KT_SAFE_RELEASE_NULL(s_configurations);
    }
}

} // namespace kite
