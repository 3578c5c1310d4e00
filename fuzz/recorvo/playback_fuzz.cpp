// Feeds arbitrary bytes as a playback master file to the loader, then saves what was
// loaded and loads that again.
#include "playbackfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace velmara::recorvo;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.mcp"));
    const QString output = dir.filePath(QStringLiteral("output.mcp"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    PlaybackFile playback;
    if (!playback.loadFromFile(input))
        return 0;
    const qsizetype channels = playback.getChannels().size();
    if (!playback.saveToFile(output))
        std::abort();
    PlaybackFile again;
    if (!again.loadFromFile(output) || again.getChannels().size() != channels)
        std::abort(); // what was saved must load back whole
    return 0;
}
