#include "compressprogram.h"

#include "qgzip.h"
#include "qxz.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmara::recorvo::detail {

QString findCompressProgram(const QString& name, const QString& configured)
{
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        if (info.isAbsolute() && info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        qDebug().noquote() << "Compression program not usable:" << configured;
        return {};
    }
    // A relative entry such as "." would search the current directory.
    QStringList dirs;
    const QString searchPath = qEnvironmentVariable("PATH");
    for (const QString& dir : searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(dir);
    }
    if (dirs.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, dirs);
}

bool runCompressProgram(QProcess& process, const QStringList& options, const QString& input,
                        const QString& output, bool wait)
{
    if (process.program().isEmpty())
        return false;
    const QFileInfo inputInfo(input);
    if (!inputInfo.isReadable())
        return false;
    if (!output.isEmpty()) {
        const QFileInfo outputInfo(output);
        if (outputInfo.exists() && !outputInfo.isWritable())
            return false;
    }
    process.setStandardOutputFile(output, QIODevice::Truncate);
    // "--" ends the options, so a file name starting with "-" stays a file name.
    process.setArguments(options + QStringList{QStringLiteral("--"), inputInfo.absoluteFilePath()});
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1))
        return false;
    process.closeWriteChannel();
    if (!wait)
        return true;
    if (!process.waitForFinished(-1))
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qDebug().noquote() << QFileInfo(process.program()).fileName() << "failed with exit code"
                           << process.exitCode() << ":"
                           << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

} // namespace velmara::recorvo::detail

using velmara::recorvo::detail::findCompressProgram;
using velmara::recorvo::detail::runCompressProgram;

QXz::QXz(QObject* parent) : QXz(QString(), parent) {}

QXz::QXz(const QString& program, QObject* parent) : QObject(parent)
{
    const QString path = findCompressProgram(QStringLiteral("xz"), program);
    qDebug().noquote() << "xz execuable: " + path;
    xzProcess.setProgram(path);
}

bool QXz::isValid() const
{
    return !xzProcess.program().isEmpty();
}

bool QXz::decompressFile(const QString& input, const QString& output, bool wait)
{
    return runCompressProgram(
        xzProcess,
        {QStringLiteral("--decompress"), QStringLiteral("--stdout"), QStringLiteral("--keep")},
        input, output, wait);
}

bool QXz::decompressStream(const QString& input)
{
    return decompressFile(input, QString(), false);
}

bool QXz::compressFile(const QString& input, bool wait)
{
    return runCompressProgram(xzProcess, {}, input, QString(), wait);
}

bool QXz::compressFile(const QString& input, const QString& output, bool wait)
{
    return runCompressProgram(xzProcess, {QStringLiteral("--stdout"), QStringLiteral("--keep")},
                              input, output, wait);
}

QGzip::QGzip(QObject* parent) : QGzip(QString(), parent) {}

QGzip::QGzip(const QString& program, QObject* parent) : QObject(parent)
{
    const QString path = findCompressProgram(QStringLiteral("gzip"), program);
    qDebug().noquote() << "gzip execuable: " + path;
    process.setProgram(path);
}

bool QGzip::isValid() const
{
    return !process.program().isEmpty();
}

bool QGzip::decompressFile(const QString& input, const QString& output, bool wait)
{
    return runCompressProgram(process, {QStringLiteral("-cd")}, input, output, wait);
}

bool QGzip::compressFile(const QString& input, bool wait)
{
    return runCompressProgram(process, {QStringLiteral("-9")}, input, QString(), wait);
}

bool QGzip::compressFile(const QString& input, const QString& output, bool wait)
{
    return runCompressProgram(process, {QStringLiteral("-c9")}, input, output, wait);
}
