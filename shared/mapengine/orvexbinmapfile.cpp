/*
 * Turns a map into the binary encoding and back: a four-byte magic handled on the raw device, then
 * nested records through QDataStream operators. A map holds groups, a group holds five lists, and
 * a list is a count followed by its records, which readRecords reads with the operator of the
 * element type. Errors travel in the stream's status: the first failure sets it, the steps after
 * it test it and stop, and readData turns it into an error text while still returning what was
 * read. The version found by openDevice reaches the image reader through lastVersion, so it must
 * be set before any record is read.
 */
#include "orvexbinmapfile.h"

#include "mappicture.h"

#include <QtEndian>

#include <atomic>

namespace {

// Binary maps are read one after the other in the GUI thread; image records
// follow the version of the file opened last.
std::atomic<int> lastVersion{2};

// Pinned so that the bytes written for Qt types do not change with the Qt release the program is
// built with.
constexpr int streamVersion = 17;
constexpr quint32 nullText = 0xFFFFFFFFu;

// Smallest encoded size of each record, to refuse element counts that the rest
// of the stream cannot hold before any memory is reserved for them.
constexpr qint64 coordinateSize = 3 * 8;
constexpr qint64 textMinSize = 4;
constexpr qint64 listMinSize = 4;
// A line takes at least 4 + 4 = 8 bytes, a point 2 * 4 + 24 = 32 and a group 2 * 4 + 5 * 4 = 28.
// These must stay lower bounds: a larger value would refuse valid files whose texts and lists are
// empty.
constexpr qint64 lineMinSize = textMinSize + listMinSize;
constexpr qint64 pointMinSize = 2 * textMinSize + coordinateSize;
constexpr qint64 pictureMinSize = 4;
constexpr qint64 groupMinSize = 2 * textMinSize + 5 * listMinSize;

qint64 imageMinSize()
{
    // Version 1 images have no file text, so they need at least 4 + 4 + 48 = 56 bytes, against 60
    // in version 2.
    return (lastVersion == 1 ? 1 : 2) * textMinSize + pictureMinSize + 2 * coordinateSize;
}

bool ok(const QDataStream& s)
{
    return s.status() == QDataStream::Ok;
}

qint64 bytesLeft(const QDataStream& s)
{
    const QIODevice* d = s.device();
    if (!d)
        return 0;
    // A sequential device has no usable size or position, so only the bytes that have already
    // arrived count.
    if (d->isSequential())
        return d->bytesAvailable();
    return d->size() - d->pos();
}

// Reads what operator<< writes for a QString: the length in bytes, then big-endian UTF-16, so "AB"
// is the number 4 followed by 4 bytes. On failure the text passed in stays unchanged.
void readText(QDataStream& s, QString& text)
{
    quint32 bytes = 0;
    s >> bytes;
    if (!ok(s))
        return;
    // Must come before the length check: the null marker is odd and larger than any stream here,
    // so it would be taken for damage.
    if (bytes == nullText) {
        text = QString();
        return;
    }
    // Two bytes make one character, so an odd length is corrupt. Testing against the bytes left
    // keeps a damaged length from allocating a huge buffer.
    if ((bytes & 1) || qint64(bytes) > bytesLeft(s)) {
        s.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
    if (s.readRawData(raw.data(), int(bytes)) != int(bytes)) {
        s.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    QString result(qsizetype(bytes / 2), Qt::Uninitialized);
    qFromBigEndian<char16_t>(raw.constData(), bytes / 2, result.data());
    text = bytes == 0 ? QString(QLatin1String("")) : result;
}

void readCoordinate(QDataStream& s, QGeoCoordinate& c)
{
    double lat = 0, lon = 0, alt = 0;
    s >> lat >> lon >> alt;
    if (!ok(s))
        return;
    // The setters keep every value as stored, also those of an invalid coordinate.
    c.setLatitude(lat);
    c.setLongitude(lon);
    c.setAltitude(alt);
}

void writeCoordinate(QDataStream& s, const QGeoCoordinate& c)
{
    s << c.latitude() << c.longitude() << c.altitude();
}

// A PNG is a signature and chunks up to IEND; its length is only known by
// walking the chunks.
bool readPngBytes(QDataStream& s, QByteArray& png)
{
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    png.resize(8);
    if (s.readRawData(png.data(), 8) != 8 || png != QByteArray(signature, 8))
        return false;
    for (;;) {
        char header[8];
        if (s.readRawData(header, 8) != 8)
            return false;
        const quint32 length = qFromBigEndian<quint32>(header);
        // The chunk's data is followed by a 4-byte checksum, which is not part of the stored
        // length.
        if (qint64(length) + 4 > bytesLeft(s))
            return false;
        // Start of this chunk in the buffer. A chunk with 13 data bytes adds 8 + 13 + 4 = 25
        // bytes: the header is copied in and the other 17 are read behind it.
        const qsizetype at = png.size();
        png.append(header, 8);
        png.resize(at + 8 + length + 4);
        if (s.readRawData(png.data() + at + 8, int(length + 4)) != int(length + 4))
            return false;
        if (QByteArrayView(header + 4, 4) == "IEND")
            return true;
    }
}

// Reads what operator<< writes for a QPixmap: zero for a null picture, else a marker and a PNG.
// Walking the chunks leaves the device just behind IEND, where the image's first coordinate
// starts.
void readPicture(QDataStream& s, QPixmap& pixmap)
{
    qint32 marker = 0;
    s >> marker;
    if (!ok(s))
        return;
    pixmap = QPixmap();
    if (marker == 0)
        return;
    QByteArray png;
    if (!readPngBytes(s, png)) {
        s.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    QString why;
    // A picture with whole chunks that cannot be decoded costs only itself: the status stays Ok
    // and the image keeps a null pixmap, so the rest of the map is still read.
    const QImage image = decodeMapPicture(png, "png", &why);
    if (image.isNull())
        qDebug() << "Skipped a picture of a binary map:" << why;
    else
        pixmap = QPixmap::fromImage(image);
}

void readCoordinates(QDataStream& s, QList<QGeoCoordinate>& list)
{
    list.clear();
    quint32 count = 0;
    s >> count;
    if (!ok(s))
        return;
    if (qint64(count) * coordinateSize > bytesLeft(s)) {
        s.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QGeoCoordinate c;
        readCoordinate(s, c);
        if (!ok(s))
            return;
        list.append(c);
    }
}

bool holdsElements(const MapGroup& g)
{
    return !g.polylines.isEmpty() || !g.polygons.isEmpty() || !g.labels.isEmpty() ||
           !g.symbols.isEmpty() || !g.images.isEmpty();
}

// A record cut short is dropped, except a group that already holds whole
// elements: what was read before the damage stays usable.
template <typename T>
bool keepPartial(const T&)
{
    return false;
}

// Must stay ahead of the first use of readRecords with MapGroup, because a specialisation has to
// be declared before the template is instantiated for that type.
template <>
bool keepPartial(const MapGroup& g)
{
    return holdsElements(g);
}

// Reads a list of records one at a time, after checking that the rest of the
// stream can hold the count.
template <typename T>
void readRecords(QDataStream& s, QList<T>& list, qint64 minSize)
{
    list.clear();
    quint32 count = 0;
    s >> count;
    if (!ok(s))
        return;
    // A count of 1000 polylines needs at least 8000 more bytes. The product is formed in 64 bits,
    // where a 32-bit count times these sizes cannot overflow.
    if (qint64(count) * minSize > bytesLeft(s)) {
        s.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        T item;
        s >> item;
        // The status stays bad after this return, so the callers stop as well. Damage in a group's
        // third label therefore keeps two labels, and the group with them, while the fields after
        // it stay empty.
        if (!ok(s)) {
            if (keepPartial(item))
                list.append(item);
            return;
        }
        list.append(item);
    }
}

template <typename T>
void writeRecords(QDataStream& s, const QList<T>& list)
{
    s << quint32(list.size());
    for (const T& item : list)
        s << item;
}

template <typename Line>
void writeLine(QDataStream& s, const Line& v)
{
    s << v.name << quint32(v.coordinates.size());
    for (const QGeoCoordinate& c : v.coordinates)
        writeCoordinate(s, c);
}

template <typename Line>
void readLine(QDataStream& s, Line& v)
{
    readText(s, v.name);
    if (ok(s))
        readCoordinates(s, v.coordinates);
}

} // namespace

QDataStream& operator<<(QDataStream& s, const MapPolyline& v)
{
    writeLine(s, v);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapPolyline& v)
{
    readLine(s, v);
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapPolygon& v)
{
    writeLine(s, v);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapPolygon& v)
{
    readLine(s, v);
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapSymbol& v)
{
    s << v.name << v.type;
    writeCoordinate(s, v.coordinate);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapSymbol& v)
{
    readText(s, v.name);
    if (ok(s))
        readText(s, v.type);
    if (ok(s))
        readCoordinate(s, v.coordinate);
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapLabel& v)
{
    s << v.name << v.caption;
    writeCoordinate(s, v.coordinate);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapLabel& v)
{
    readText(s, v.name);
    if (ok(s))
        readText(s, v.caption);
    if (ok(s))
        readCoordinate(s, v.coordinate);
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapImage& v)
{
    // The file text is written whatever lastVersion says, as written files carry the version 2
    // magic. Such a record reads back correctly only while lastVersion is not 1.
    s << v.name << v.file << v.pixmap;
    writeCoordinate(s, v.northWest);
    writeCoordinate(s, v.southEast);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapImage& v)
{
    readText(s, v.name);
    if (ok(s) && lastVersion != 1)
        readText(s, v.file);
    if (ok(s))
        readPicture(s, v.pixmap);
    if (ok(s))
        readCoordinate(s, v.northWest);
    if (ok(s))
        readCoordinate(s, v.southEast);
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapGroup& v)
{
    s << v.name << v.styleClass;
    writeRecords(s, v.polylines);
    writeRecords(s, v.polygons);
    writeRecords(s, v.labels);
    writeRecords(s, v.symbols);
    writeRecords(s, v.images);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapGroup& v)
{
    // The order must match operator<< exactly, since the stream carries no field names or tags.
    readText(s, v.name);
    if (ok(s))
        readText(s, v.styleClass);
    if (ok(s))
        readRecords(s, v.polylines, lineMinSize);
    if (ok(s))
        readRecords(s, v.polygons, lineMinSize);
    if (ok(s))
        readRecords(s, v.labels, pointMinSize);
    if (ok(s))
        readRecords(s, v.symbols, pointMinSize);
    if (ok(s))
        readRecords(s, v.images, imageMinSize());
    return s;
}

QDataStream& operator<<(QDataStream& s, const MapData& v)
{
    s << v.name << v.title << v.author << v.version << v.description << v.comment;
    writeRecords(s, v.groups);
    return s;
}

QDataStream& operator>>(QDataStream& s, MapData& v)
{
    // Same order as in operator<<; it differs from the order of the XML header elements.
    QString* texts[] = {&v.name, &v.title, &v.author, &v.version, &v.description, &v.comment};
    for (QString* text : texts) {
        if (ok(s))
            readText(s, *text);
    }
    if (ok(s))
        readRecords(s, v.groups, groupMinSize);
    return s;
}

OrvexBinMapFile::OrvexBinMapFile(QObject* parent) : MapFile(BinaryFormat, parent) {}

OrvexBinMapFile::~OrvexBinMapFile()
{
    // Runs while m_stream still exists; members are destroyed only after this body.
    close();
}

int OrvexBinMapFile::lastFileVersion()
{
    return lastVersion;
}

bool OrvexBinMapFile::openDevice()
{
    // The magic goes through the device itself, since a QDataStream would put a length in front of
    // it. The stream is attached afterwards and starts at byte 4.
    QIODevice* dev = device();
    if (mode() == WriteMode) {
        if (dev->write("MAP2", 4) != 4) {
            qInfo() << "Failed to write file magic number";
            return false;
        }
        m_version = 2;
    } else if (mode() == ReadMode) {
        const QByteArray magic = dev->read(4);
        if (magic == "MAP1") {
            m_version = 1;
        } else if (magic == "MAP2") {
            m_version = 2;
        } else {
            qInfo() << "Unknown file format.";
            return false;
        }
    } else {
        return false;
    }
    lastVersion = m_version;
    m_stream.setDevice(dev);
    m_stream.setVersion(streamVersion);
    m_stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    return true;
}

MapData OrvexBinMapFile::readData()
{
    MapData data;
    // Another binary map may have been opened since openDevice ran and left its own version here.
    lastVersion = m_version;
    m_stream >> data;
    if (m_stream.status() != QDataStream::Ok) {
        setErrorString(tr("The binary map file \"%1\" is damaged or cut short after byte %2; "
                          "only the part before it was read.")
                           .arg(fileInfo().absoluteFilePath())
                           .arg(device()->pos()));
    }
    return data;
}

void OrvexBinMapFile::writeData(const MapData& data)
{
    // One check at the end is enough, because a failed write leaves its status set through the
    // writes that follow.
    m_stream << data;
    if (m_stream.status() != QDataStream::Ok) {
        setErrorString(tr("Cannot write map file \"%1\": %2.")
                           .arg(fileInfo().absoluteFilePath(), device()->errorString()));
    }
}
