#include "drpfile.h"

#include <QFileInfo>

namespace velmara::recorvo {

namespace {

// Milliseconds as seconds with every digit kept: 40 -> "0.04", 1500 -> "1.5",
// 1797469323123 -> "1797469323.123". Six significant digits would lose everything
// below thousands of seconds of a start time.
QString seconds(qint64 msecs)
{
    const QString sign = msecs < 0 ? QStringLiteral("-") : QString();
    const quint64 magnitude = msecs < 0 ? quint64(-(msecs + 1)) + 1 : quint64(msecs);
    QString text = sign + QString::number(magnitude / 1000);
    const quint64 fraction = magnitude % 1000;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text;
}

} // namespace

DrpV1FileWriter::DrpV1FileWriter(QObject* parent) : FileWriter(parent)
{
    format = DataRpV1Recording;
}

QString DrpV1FileWriter::dataFilePath() const
{
    // The whole name up to the last suffix: flight.2024.idx pairs with flight.2024.dat,
    // so that recordings that differ after the first full stop do not share a data file.
    return dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".dat"));
}

bool DrpV1FileWriter::writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    return file.write(bytes) == bytes.size() && file.flush();
}

bool DrpV1FileWriter::openFile()
{
    if (format != DataRpV1Recording)
        return false;
    dataFile.setFileName(dataFilePath());
    if (!dataFile.open(QIODevice::WriteOnly))
        return false;
    lastTime = QDateTime();
    offset = 0;
    const bool written =
        writeLine(QStringLiteral("<header>")) &&
        writeLine(QStringLiteral("FileName=") + QFileInfo(dataFile.fileName()).fileName()) &&
        writeLine(QStringLiteral("FileVersion=1.0")) &&
        writeLine(QStringLiteral("StartTime=") +
                  seconds(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch())) &&
        writeLine(QStringLiteral("</header>")) && writeLine(QStringLiteral("<data>"));
    if (!written)
        dataFile.cancelWriting();
    return written;
}

void DrpV1FileWriter::closeFile()
{
    if (!dataFile.isOpen())
        return;
    const bool indexEnded = writeLine(QStringLiteral("</data>"));
    if (!dataFile.commit() || !indexEnded)
        file.cancelWriting();
}

bool DrpV1FileWriter::writePacket(const DataPacket& packet)
{
    if (!file.isOpen() || !dataFile.isOpen())
        return false;
    if (dataFile.write(packet.data) != packet.data.size())
        return false;
    if (!lastTime.isValid())
        lastTime = packet.time;
    const qint64 interval =
        lastTime.isValid() && packet.time.isValid() ? lastTime.msecsTo(packet.time) : 0;
    const qint64 size = packet.data.size();
    const bool written = writeLine(QStringLiteral("%1,%2,%3,%4")
                                       .arg(seconds(interval))
                                       .arg(offset)
                                       .arg(size)
                                       .arg(offset + size));
    lastTime = packet.time;
    offset += size;
    return written;
}

} // namespace velmara::recorvo
