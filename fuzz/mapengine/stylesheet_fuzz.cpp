#include "fuzz_common.h"
#include "mapstylesheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QString error;
    const MapStyleSheet sheet(writeScratch("style.mss", data, size), &error);
    (void)sheet.classNames();
    return 0;
}
