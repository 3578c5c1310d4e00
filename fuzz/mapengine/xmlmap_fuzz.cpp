#include "mapfile_fuzz.h"
#include "orvexxmlmapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzMapFile<OrvexXmlMapFile>("input.xml", data, size);
}
