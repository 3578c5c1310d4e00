#pragma once

#include "fuzz_common.h"
#include "mapfile.h"

// Reads the input as a map file of the given format class.
template <typename FormatFile>
int fuzzMapFile(const char* name, const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QString path = writeScratch(name, data, size);
    FormatFile file;
    if (file.open(QFileInfo(path), file.format(), MapFile::ReadMode)) {
        const MapData map = file.read();
        (void)map;
        file.close();
    }
    return 0;
}
