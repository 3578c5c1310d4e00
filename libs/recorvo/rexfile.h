#pragma once

#include "filereader.h"
#include "filewriter.h"

#include "qxz.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>

namespace velmara::recorvo {

namespace detail {

// Splits an XML recording, read from a device, into its datagram elements without
// ever holding more than one of them: a datagram that is damaged is passed over and
// the reading goes on at the next one, and anything larger than a datagram can be
// (a huge comment, a run of garbage) ends the reading instead of filling the memory.
class RexDocument
{
public:
    enum Step
    {
        Datagram, // a whole datagram element
        Damaged,  // a damaged datagram, passed over
        Broken    // the reading cannot go on
    };

    // Reads from `device`; `wait` is called when the device has nothing at hand and
    // returns false once nothing more will come.
    void start(QIODevice* device, std::function<bool()> wait);
    // Moves to the start of the next datagram: false at the end of the document, or
    // when it broke (then `error` says why). `orphans` counts datagrams passed over on
    // the way whose start tag was damaged.
    bool seekDatagram(qint64& orphans);
    // The datagram the last seekDatagram found, as its element's text.
    Step takeDatagram(QByteArray& element);
    // Octets read before the current position.
    qint64 offset() const { return base + at; }

    QString error;

private:
    bool fill();
    qsizetype findStart(qsizetype from) const;
    void drop();

    QIODevice* device = nullptr;
    std::function<bool()> wait;
    QByteArray buffer;
    qsizetype at = 0; // scan position in the buffer
    qint64 base = 0;  // octets dropped from the front of the buffer
    QByteArray tail;  // the last octets seen after the last datagram
};

} // namespace detail

// XML recording: a short header, then one <datagram> per packet holding its
// interval to the previous packet, its UTC time stamp, its size and its payload in
// hexadecimal.
class RECORVO_EXPORT RexFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit RexFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next intact datagram as a type 4 packet (a damaged datagram is skipped and
    // reported); type 8 when the document breaks off; type 7 once every datagram has
    // been read.
    DataPacket readPacket() override;
    void resetFile() override;
    // True right after the last datagram has been read, unless a broken document
    // still has its error packet to deliver.
    bool atEndFile() override;

    // Starts reading the document from `device` (see RexDocument::start); false when
    // it broke before its first datagram.
    bool startDocument(QIODevice* device, std::function<bool()> wait);
    // Why the source of the document failed, empty when it did not.
    virtual QString sourceError() { return {}; }

private:
    void seekDatagram();
    // Reads one datagram element into `packet`; empty when intact, else why not.
    QString readDatagram(const QByteArray& element, DataPacket& packet);
    void reportBroken();

    detail::RexDocument document;
    QXmlStreamReader xml;
    bool datagramPending = false;
    bool brokenDocument = false;
    qint64 damagedDatagrams = 0;
};

class RECORVO_EXPORT RexFileWriter : public FileWriter
{
    Q_OBJECT

public:
    explicit RexFileWriter(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    bool writePacket(const DataPacket& packet) override;

private:
    QXmlStreamWriter xml;
    QDateTime lastTime;
};

// Compressed XML recording: unpacked by the external xz program as it is read, without
// an unpacked copy on disk.
class RECORVO_EXPORT RezFileReader : public RexFileReader
{
    Q_OBJECT

public:
    explicit RezFileReader(QObject* parent = nullptr);
    ~RezFileReader() override;

protected:
    bool openFile() override;
    void closeFile() override;
    void resetFile() override;
    QString sourceError() override;

private:
    bool waitForOutput();
    void stop();

    QXz xz;
};

} // namespace velmara::recorvo
