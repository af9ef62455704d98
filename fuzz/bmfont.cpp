// Bitmap-font description reader: any bytes must parse without a crash, a leak or undefined
// behaviour, and what it keeps must be within the ranges the label lays out with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/labels/KTBMFontConfiguration.h"
#include "kite/support/ktUTF.h"

using namespace kite;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    KTPoolManager::sharedPoolManager()->push();
    KTBMFontConfiguration* config = new KTBMFontConfiguration();
    config->parseConfigText(text.data(), text.size(), "fonts/fuzz.fnt");
    if (config->m_commonHeight < 0)
        __builtin_trap();
    for (const auto& entry : config->getGlyphDefinitions()) {
        const ktBMFontDef& def = entry.second;
        if (def.charID > 0xFFFF || !config->m_characterSet->count(def.charID) ||
            !std::isfinite(def.rect.size.width) || def.rect.size.width < 0 ||
            def.rect.size.height < 0)
            __builtin_trap();
    }
    config->release();
    KTPoolManager::sharedPoolManager()->pop();

    // The same bytes as label text.
    long count = 0;
    unsigned short* units = kt_utf8_to_utf16(text.c_str(), -1, &count);
    if (kt_wcslen(units) > count)
        __builtin_trap();
    delete[] units;
    return 0;
}
