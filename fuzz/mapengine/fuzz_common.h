#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The map readers work on files and decode pictures: every input is written to
// one scratch file, and a GUI application on the offscreen platform exists.
inline QString scratchFile(const char* name)
{
    static int argc = 1;
    static char arg0[] = "mapengine_fuzz";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    static QTemporaryDir dir;
    Q_UNUSED(app);
    return dir.filePath(QLatin1String(name));
}

inline QString writeScratch(const char* name, const uint8_t* data, size_t size)
{
    const QString path = scratchFile(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Debug lines of skipped elements would flood the fuzzer's output.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
