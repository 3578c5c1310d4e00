#include "legacymapfile.h"
#include "mapfile_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzMapFile<LegacyMapFile>("input.mapx", data, size);
}
