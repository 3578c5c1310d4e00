#include "rexfile.h"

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

// Octets read from the device at a time.
constexpr qsizetype readChunk = 256 * 1024;
// The most one datagram element, or the text between two of them, may hold: a
// datagram of the largest UDP payload is about 130 000 octets of text.
constexpr qsizetype maxElement = 4 * 1024 * 1024;
// How long the unpacking program may stay silent before its output counts as ended.
constexpr int outputWaitMs = 30000;

const QByteArray startTag = QByteArrayLiteral("<datagram");
const QByteArray endTag = QByteArrayLiteral("</datagram>");

} // namespace

namespace detail {

void RexDocument::start(QIODevice* newDevice, std::function<bool()> newWait)
{
    device = newDevice;
    wait = std::move(newWait);
    buffer.clear();
    at = 0;
    base = 0;
    tail.clear();
    error.clear();
}

bool RexDocument::fill()
{
    for (;;) {
        const qsizetype before = buffer.size();
        buffer.resize(before + readChunk);
        const qint64 got = device->read(buffer.data() + before, readChunk);
        buffer.resize(before + std::max<qint64>(got, 0));
        if (got > 0)
            return true;
        if (got < 0 || !wait())
            return false;
    }
}

void RexDocument::drop()
{
    // Keeps the buffer from growing with every octet passed over.
    if (at < readChunk)
        return;
    buffer.remove(0, at);
    base += at;
    at = 0;
}

qsizetype RexDocument::findStart(qsizetype from) const
{
    // "<datagram" followed by the end of the tag's name: "<datagrams" is another element.
    for (qsizetype i = buffer.indexOf(startTag, from); i >= 0;
         i = buffer.indexOf(startTag, i + 1)) {
        const qsizetype next = i + startTag.size();
        if (next >= buffer.size())
            return -2; // cannot tell yet
        const char c = buffer.at(next);
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return i;
    }
    return -1;
}

bool RexDocument::seekDatagram(qint64& orphans)
{
    qint64 gap = 0;
    for (;;) {
        const qsizetype found = findStart(at);
        // Octets before a possible start tag cut at the end of the buffer stay.
        const qsizetype stop = found >= 0 ? found : std::max(at, buffer.size() - startTag.size());
        const QByteArrayView passed(buffer.constData() + at, stop - at);
        for (qsizetype i = passed.indexOf(endTag); i >= 0; i = passed.indexOf(endTag, i + 1))
            ++orphans;
        gap += passed.size();
        tail.append(passed.last(std::min<qsizetype>(passed.size(), 32)));
        tail = tail.right(32);
        at = stop;
        if (found >= 0)
            return true;
        if (gap > maxElement) {
            error = QStringLiteral("more than %1 octets without a datagram").arg(maxElement);
            return false;
        }
        drop();
        if (!fill()) {
            tail.append(buffer.sliced(at));
            at = buffer.size();
            // A document cut after its last datagram is damaged too.
            if (!tail.trimmed().endsWith("</recording>"))
                error = QStringLiteral("the document does not end as a recording does");
            return false;
        }
    }
}

RexDocument::Step RexDocument::takeDatagram(QByteArray& element)
{
    for (;;) {
        const qsizetype from = at + startTag.size();
        const qsizetype next = findStart(from);
        const qsizetype end = buffer.indexOf(endTag, from);
        const qsizetype close = buffer.indexOf('>', from);
        if (close > from && buffer.at(close - 1) == '/' && (end < 0 || close < end)) {
            element = buffer.mid(at, close + 1 - at);
            at = close + 1;
            return Datagram;
        }
        if (next >= 0 && (end < 0 || next < end)) {
            // The end tag of this datagram is missing or damaged.
            element = buffer.mid(at, next - at);
            at = next;
            return Damaged;
        }
        if (end >= 0) {
            element = buffer.mid(at, end + endTag.size() - at);
            at = end + endTag.size();
            return Datagram;
        }
        if (buffer.size() - at > maxElement) {
            error = QStringLiteral("a datagram of more than %1 octets").arg(maxElement);
            return Broken;
        }
        if (!fill()) {
            error = QStringLiteral("the document ends inside a datagram");
            return Broken;
        }
    }
}

} // namespace detail

namespace {

bool noMoreInput()
{
    return false;
}

} // namespace

RexFileReader::RexFileReader(QObject* parent) : FileReader(parent) {}

void RexFileReader::reportBroken()
{
    const QString source = sourceError();
    reportDamage(QStringLiteral("XML recording %1: the reading stops at octet %2: %3.")
                     .arg(file.fileName())
                     .arg(document.offset())
                     .arg(source.isEmpty() ? document.error : source));
}

void RexFileReader::seekDatagram()
{
    qint64 orphans = 0;
    datagramPending = document.seekDatagram(orphans);
    if (orphans > 0) {
        damagedDatagrams += orphans;
        reportDamage(QStringLiteral("XML recording %1: %2 datagrams with a damaged start tag "
                                    "skipped before octet %3.")
                         .arg(file.fileName())
                         .arg(orphans)
                         .arg(document.offset()));
    }
    // A document broken between two datagrams is not a normal end either: the caller
    // gets the error with the next read.
    if (!datagramPending && (!document.error.isEmpty() || !sourceError().isEmpty())) {
        reportBroken();
        brokenDocument = true;
    }
}

bool RexFileReader::startDocument(QIODevice* device, std::function<bool()> wait)
{
    // The header (file name, version, start time) is informative only.
    brokenDocument = false;
    damagedDatagrams = 0;
    document.start(device, std::move(wait));
    seekDatagram();
    return !brokenDocument || datagramPending;
}

bool RexFileReader::openFile()
{
    startDocument(&file, noMoreInput);
    return true;
}

void RexFileReader::closeFile()
{
    if (damagedDatagrams > 0) {
        reportDamage(QStringLiteral("XML recording %1: %2 damaged datagrams skipped.")
                         .arg(file.fileName())
                         .arg(damagedDatagrams));
    }
    damagedDatagrams = 0;
    datagramPending = false;
    brokenDocument = false;
}

QString RexFileReader::readDatagram(const QByteArray& element, DataPacket& packet)
{
    xml.clear();
    xml.addData(element);
    if (!xml.readNextStartElement())
        return xml.errorString();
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
    if (xml.hasError())
        return xml.errorString();
    if (digits % 2 == 0 && sizeValid && (size < 0 || 2 * size == digits))
        return {};
    return QStringLiteral("%1 hexadecimal digits for a size of %2")
        .arg(digits)
        .arg(sizeValid ? QString::number(size) : QStringLiteral("?"));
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
        const qint64 offset = document.offset();
        QByteArray element;
        const detail::RexDocument::Step step = document.takeDatagram(element);
        if (step == detail::RexDocument::Broken) {
            reportBroken();
            datagramPending = false;
            brokenDocument = true;
            continue;
        }
        const QString damage = step == detail::RexDocument::Damaged
                                   ? QStringLiteral("its end tag is missing")
                                   : readDatagram(element, packet);
        seekDatagram();
        if (damage.isEmpty()) {
            packet.type = DataPacket::DateTime;
            return packet;
        }
        ++damagedDatagrams;
        reportDamage(QStringLiteral("XML recording %1: datagram at octet %2 skipped: %3")
                         .arg(file.fileName())
                         .arg(offset)
                         .arg(damage.endsWith(QLatin1Char('.')) ? damage : damage + '.'));
    }
}

void RexFileReader::resetFile()
{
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

RezFileReader::RezFileReader(QObject* parent) : RexFileReader(parent) {}

RezFileReader::~RezFileReader()
{
    stop();
}

void RezFileReader::stop()
{
    QProcess& process = xz.process();
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished();
}

bool RezFileReader::waitForOutput()
{
    QProcess& process = xz.process();
    if (process.bytesAvailable() > 0)
        return true;
    if (process.state() != QProcess::NotRunning && !process.waitForReadyRead(outputWaitMs))
        process.waitForFinished(outputWaitMs); // the output ended: let the exit code show
    return process.bytesAvailable() > 0;
}

QString RezFileReader::sourceError()
{
    QProcess& process = xz.process();
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() == 0)
        return {};
    return QStringLiteral("Failed to decompress file %1: %2")
        .arg(QFileInfo(file.fileName()).fileName(),
             QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
}

bool RezFileReader::openFile()
{
    stop();
    if (!xz.decompressStream(file.fileName())) {
        qDebug().noquote() << "Failed to decompress file " + QFileInfo(file.fileName()).fileName() +
                                  ": xz did not start";
        return false;
    }
    if (startDocument(&xz.process(), [this] { return waitForOutput(); }))
        return true;
    RexFileReader::closeFile(); // nothing left to deliver: the open fails
    stop();
    return false;
}

void RezFileReader::closeFile()
{
    RexFileReader::closeFile();
    stop();
}

void RezFileReader::resetFile()
{
    stop();
    RexFileReader::resetFile();
}

} // namespace velmara::recorvo
