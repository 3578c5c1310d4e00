#include "rexfile.h"

#include "qxz.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace velmara::recorvo {

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// Time stamps carry no zone: they are UTC by convention. Date and time are parsed
// apart so that no local-time rule (a daylight-saving gap) can shift or void them.
QDateTime parseUtc(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const QDate date = QDate::fromString(text.left(blank), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(blank + 1), QStringLiteral("hh:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

RexFileReader::RexFileReader(QObject* parent) : FileReader(parent) {}

void RexFileReader::logXmlError()
{
    qDebug().noquote() << QStringLiteral("XML recording %1: %2 (line %3)")
                              .arg(file.fileName(), xml.errorString())
                              .arg(xml.lineNumber());
}

bool RexFileReader::seekDatagram()
{
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("datagram"))
            return true;
    }
    // A document broken between two datagrams is not a normal end either: the caller
    // gets the error with the next read.
    if (xml.hasError()) {
        logXmlError();
        brokenDocument = true;
    }
    return false;
}

bool RexFileReader::openFile()
{
    // The header (file name, version, start time) is informative only.
    brokenDocument = false;
    xml.setDevice(&file);
    datagramPending = seekDatagram();
    return true;
}

void RexFileReader::closeFile()
{
    if (damagedDatagrams > 0) {
        qDebug().noquote() << QStringLiteral("XML recording %1: %2 damaged datagrams skipped.")
                                  .arg(file.fileName())
                                  .arg(damagedDatagrams);
    }
    damagedDatagrams = 0;
    datagramPending = false;
    brokenDocument = false;
}

bool RexFileReader::readDatagram(DataPacket& packet)
{
    // The payload is checked against its size: a lost, doubled or mistyped digit
    // would otherwise shift or shorten it without notice.
    qsizetype digits = 0;
    qsizetype size = -1;
    bool sizeValid = true;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("timestamp")) {
            packet.time = parseUtc(xml.readElementText());
        } else if (name == QLatin1String("data")) {
            const QByteArray text = xml.readElementText().toLatin1();
            digits = std::count_if(text.begin(), text.end(),
                                   [](char c) { return std::isxdigit(uchar(c)) != 0; });
            packet.data = QByteArray::fromHex(text);
        } else if (name == QLatin1String("size")) {
            size = xml.readElementText().trimmed().toLongLong(&sizeValid);
            sizeValid = sizeValid && size >= 0;
        } else if (name == QLatin1String("interval")) {
            xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (digits % 2 == 0 && sizeValid && (size < 0 || 2 * size == digits))
        return true;
    ++damagedDatagrams;
    qDebug().noquote() << QStringLiteral("XML recording %1: datagram ending on line %2 skipped: "
                                         "%3 hexadecimal digits for a size of %4.")
                              .arg(file.fileName())
                              .arg(xml.lineNumber())
                              .arg(digits)
                              .arg(sizeValid ? QString::number(size) : QStringLiteral("?"));
    return false;
}

DataPacket RexFileReader::readPacket()
{
    for (;;) {
        DataPacket packet;
        if (!datagramPending) {
            packet.type = brokenDocument ? DataPacket::ReadError : DataPacket::EndOfFile;
            close();
            return packet;
        }
        const bool intact = readDatagram(packet);
        if (xml.hasError()) {
            logXmlError();
            datagramPending = false;
            packet = DataPacket();
            packet.type = DataPacket::ReadError;
            return packet;
        }
        datagramPending = seekDatagram();
        if (intact) {
            packet.type = DataPacket::DateTime;
            return packet;
        }
    }
}

void RexFileReader::resetFile()
{
    xml.clear();
    datagramPending = false;
    brokenDocument = false;
    if (rewindFile())
        openFile();
}

bool RexFileReader::atEndFile()
{
    return !datagramPending && !brokenDocument;
}

RexFileWriter::RexFileWriter(QObject* parent) : FileWriter(parent)
{
    format = XmlRecording;
}

bool RexFileWriter::openFile()
{
    if (format != XmlRecording)
        return false;
    xml.setDevice(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("recording"));
    xml.writeTextElement(QStringLiteral("file"), QFileInfo(path).fileName());
    xml.writeTextElement(QStringLiteral("version"), QStringLiteral("3"));
    xml.writeTextElement(QStringLiteral("datetime"),
                         QDateTime::currentDateTimeUtc().toString(timeFormat));
    xml.writeStartElement(QStringLiteral("datagrams"));
    lastTime = QDateTime();
    return !xml.hasError();
}

void RexFileWriter::closeFile()
{
    if (!file.isOpen())
        return;
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

bool RexFileWriter::writePacket(const DataPacket& packet)
{
    if (!file.isOpen())
        return false;
    if (!lastTime.isValid())
        lastTime = packet.time;
    const qint64 interval =
        lastTime.isValid() && packet.time.isValid() ? lastTime.msecsTo(packet.time) : 0;
    xml.writeStartElement(QStringLiteral("datagram"));
    xml.writeTextElement(QStringLiteral("interval"), QString::number(interval));
    // Readers take every time stamp as UTC, whatever zone the packet came with.
    xml.writeTextElement(QStringLiteral("timestamp"), packet.time.toUTC().toString(timeFormat));
    xml.writeTextElement(QStringLiteral("size"), QString::number(packet.data.size()));
    xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(packet.data.toHex()));
    xml.writeEndElement();
    lastTime = packet.time;
    return !xml.hasError();
}

RezFileReader::RezFileReader(QObject* parent) : FileReader(parent) {}

bool RezFileReader::openFile()
{
    if (!temporary.open())
        return false;
    qDebug().noquote() << "Temp rex file: " + temporary.fileName();
    QXz xz;
    if (!xz.decompressFile(file.fileName(), temporary.fileName(), true)) {
        qDebug().noquote() << "Failed to decompress file " + QFileInfo(file.fileName()).fileName() +
                                  " to " + temporary.fileName();
        temporary.close();
        return false;
    }
    if (!inner.open(temporary.fileName(), XmlRecording)) {
        qDebug().noquote() << "Failed to open rex file " + temporary.fileName();
        return false;
    }
    return true;
}

void RezFileReader::closeFile()
{
    inner.close();
}

DataPacket RezFileReader::readPacket()
{
    return inner.read();
}

void RezFileReader::resetFile()
{
    inner.reset();
}

bool RezFileReader::atEndFile()
{
    return inner.atEnd();
}

} // namespace velmara::recorvo
