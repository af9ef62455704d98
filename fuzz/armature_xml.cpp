// Armature data reader (XML): any bytes must decode without a crash, a leak, a hang or
// undefined behaviour, and whatever loads must be forgotten again cleanly.
#include <cstddef>
#include <cstdint>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "fuzz/ArmatureFuzzSupport.h"

using namespace kite::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _DataInfo info;
    info.fileName = "fuzz/a.xml";
    info.baseFilePath = "fuzz/";
    KTDataReaderHelper::addDataFromXmlCache(reinterpret_cast<const char*>(data), size, &info);
    armaturefuzz::walkAndForget(info.fileName.c_str());
    return 0;
}
