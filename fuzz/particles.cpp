// Particle property lists: any bytes read as a property list must load or be refused without a
// crash, a leak or undefined behaviour, and a loaded system must run a few steps.
#include <cstddef>
#include <cstdint>

#include "kite/base/KTDictionary.h"
#include "kite/particles/KTParticleSystem.h"
#include "kite/platform/linux/KTPlistXML.h"

using namespace kite;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KTDictionary* dict = ktPlistDictionaryFromXML(reinterpret_cast<const char*>(data), size);
    if (!dict)
        return 0;
    KTParticleSystem* system = new KTParticleSystem();
    // Texture names resolve inside a folder that does not exist: no file is read.
    if (system->initWithDictionary(dict, "/nonexistent-fuzz-folder/")) {
        for (int i = 0; i < 4; i++)
            system->update(0.25f);
    }
    system->unscheduleAllSelectors();
    system->release();
    dict->release();
    return 0;
}
