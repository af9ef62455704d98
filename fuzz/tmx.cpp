// Tile-map reader: any bytes, read as a TMX file, must give a map info or a refusal without a
// crash, a leak or undefined behaviour; every layer of an accepted map holds all its cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <string>

#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/tilemaps/KTTMXLayerInfo.h"
#include "kite/tilemaps/KTTMXMapInfo.h"

using namespace kite;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a file: one per process, rewritten for each input.
    static const std::string path = "/tmp/fuzz-tmx-" + std::to_string(getpid()) + ".tmx";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    auto* info = new KTTMXMapInfo();
    info->internalInit(path.c_str(), nullptr);
    if (info->parseXMLFile(path.c_str())) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(info->getLayers(), obj) {
            auto* layer = static_cast<KTTMXLayerInfo*>(obj);
            size_t cells = static_cast<size_t>(layer->m_layerSize.width) *
                           static_cast<size_t>(layer->m_layerSize.height);
            uint32_t sum = 0;
            for (size_t i = 0; i < cells; i++)
                sum += layer->m_tiles[i];
            (void)sum;
        }
    }
    info->release();
    return 0;
}
