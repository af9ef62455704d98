// Property-list reader and writer: any bytes must parse without a crash, a
// leak or undefined behaviour; what is written must read back, and from then
// on writing and reading must be a fixed point. (One round may merge entries:
// the dictionary keeps only the last 256 characters of a key.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/base/KTArray.h"
#include "kite/base/KTDictionary.h"
#include "kite/platform/linux/KTPlistXML.h"

using namespace kite;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    if (KTDictionary* dict = ktPlistDictionaryFromXML(text, size)) {
        std::string written = ktPlistXMLFromDictionary(dict);
        KTDictionary* again = ktPlistDictionaryFromXML(written.data(), written.size());
        if (!again)
            __builtin_trap();
        std::string stable = ktPlistXMLFromDictionary(again);
        KTDictionary* third = ktPlistDictionaryFromXML(stable.data(), stable.size());
        if (!third || third->count() != again->count() || ktPlistXMLFromDictionary(third) != stable)
            __builtin_trap();
        third->release();
        again->release();
        dict->release();
    }
    if (KTArray* array = ktPlistArrayFromXML(text, size))
        array->release();
    return 0;
}
