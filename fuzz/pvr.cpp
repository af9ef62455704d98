// PVR and KTZ readers: any bytes, read as a PVR file, as a KTZ container or as a zlib stream,
// must be parsed or refused without reading outside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kite/support/ZipUtils.h"
#include "kite/textures/KTTexturePVR.h"

using namespace kite;

namespace {
void parse(const unsigned char* data, unsigned int size) {
    KTTexturePVR* pvr = new KTTexturePVR();
    if (!pvr->unpackPVRv2Data(data, size))
        pvr->unpackPVRv3Data(data, size);
    // Every level lies inside the data.
    for (unsigned int i = 0; i < pvr->getNumberOfMipmaps(); i++) {
        const ktPVRMipmap& level = pvr->getMipmap(i);
        if (level.address < data || level.address + level.len > data + size)
            __builtin_trap();
    }
    pvr->release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parse(data, static_cast<unsigned int>(size));

    std::vector<unsigned char> copy(data, data + size);
    unsigned char* out = nullptr;
    int length = ZipUtils::ktInflateKTZData(copy.data(), copy.size(), &out);
    if (length > 0) {
        parse(out, static_cast<unsigned int>(length));
        free(out);
    }

    length = ZipUtils::ktInflateMemory(data, static_cast<unsigned int>(size), &out);
    if (out)
        free(out);
    return 0;
}
