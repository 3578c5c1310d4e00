#include "mapfile_fuzz.h"
#include "orvexbinmapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzMapFile<OrvexBinMapFile>("input.map", data, size);
}
