#include "fuzz_common.h"
#include "mapindex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QString error;
    const QList<MapIndexEntry> entries = readMapIndex(writeScratch("map.idx", data, size), &error);
    (void)entries;
    return 0;
}
