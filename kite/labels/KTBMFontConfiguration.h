#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

// One glyph of a bitmap font: its rectangle in the page image and its metrics, in texture pixels.
struct ktBMFontDef {
    unsigned int charID = 0;
    KTRect rect;
    short xOffset = 0;
    short yOffset = 0;
    short xAdvance = 0;
};

struct ktBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A bitmap font's description (.fnt text file): glyphs, line height, kerning pairs and the full
// path of its page image. Loaded once per file name through ktLoadBMFontConfiguration.
class KTBMFontConfiguration : public KTObject {
public:
    KTBMFontConfiguration();
    ~KTBMFontConfiguration() override;

    // Autoreleased, or null when the file cannot be read.
    static KTBMFontConfiguration* create(const char* FNTfile);
    bool initWithFNTfile(const char* FNTfile);

    // Reads the file; the set of defined codes (owned by the configuration), null when unreadable.
    std::set<unsigned int>* parseFontFile(const char* controlFile);
    // Reads description text as if it came from the file controlFile (page images are looked up
    // beside it). Lines that lack a key or carry a value out of range are skipped with a log line.
    void parseConfigText(const char* text, size_t length, const char* controlFile);

    // Null when the code has no glyph.
    const ktBMFontDef* glyphDefinition(unsigned int code) const;
    // 0 without a pair.
    int kerningAmount(unsigned int first, unsigned int second) const;
    bool hasKerning() const { return !m_kerning.empty(); }

    int m_commonHeight = 0;
    ktBMFontPadding m_padding;
    std::string m_atlasName;
    std::set<unsigned int>* m_characterSet = nullptr;

    const std::unordered_map<unsigned int, ktBMFontDef>& getGlyphDefinitions() const {
        return m_fontDefDictionary;
    }
    size_t getKerningCount() const { return m_kerning.size(); }

private:
    void parseInfoLine(const std::string& line);
    void parseCommonLine(const std::string& line);
    void parsePageLine(const std::string& line, const char* fntFile);
    void parseCharLine(const std::string& line);
    void parseKerningLine(const std::string& line);

    // A later definition of the same key shadows the earlier one.
    std::unordered_map<unsigned int, ktBMFontDef> m_fontDefDictionary;
    std::unordered_map<uint32_t, int> m_kerning;
};

// The cached configuration for that exact file name, loading it on first use; null when the file
// cannot be read (nothing is cached then).
KTBMFontConfiguration* ktLoadBMFontConfiguration(const char* file);
// Drops the cache; labels keep the configurations they hold.
void ktPurgeBMFontConfigurations();

} // namespace kite
