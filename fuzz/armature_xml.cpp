// Armature data reader (XML): any bytes must decode without a crash, a leak, a hang or
// undefined behaviour, and whatever loads must be forgotten again cleanly.
#include <cstddef>
#include <cstdint>

#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "fuzz/ArmatureFuzzSupport.h"

using namespace kite::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return armaturefuzz::readAndForget(&KTDataReaderHelper::addDataFromXmlCache, "fuzz/a.xml", data,
                                       size);
}
