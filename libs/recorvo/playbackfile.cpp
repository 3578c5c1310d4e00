/*
 * Loads and saves the XML master file that describes a multi-channel playback. Loading walks the
 * tree with a pull parser: loadFromFile handles the root, readChannel one channel, and the
 * file-local helpers its multicast and ASTERIX parts. These share one QXmlStreamReader, and each
 * must leave it at the end of the element it was given, or its caller loses its place. Parsed
 * values collect in locals and reach the object only after the whole tree was read without error.
 * Saving writes the same element names back, so a change to the format has to be made on both
 * sides.
 */
#include "playbackfile.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velmara::recorvo {

namespace {

// Carries neither milliseconds nor a time zone, so both are lost on saving, and loading gives a
// local time. An invalid time is written as empty text, which reads back as invalid.
const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// An unsigned 32-bit decimal number; anything else gives 0.
quint32 unsignedNumber(const QString& text)
{
    bool ok = false;
    const quint32 value = text.toUInt(&ok);
    // For example "300" gives 300, while "-1", "abc" and "4294967296" all give 0, so a bad number
    // does not fail the load.
    return ok ? value : 0;
}

// Delay and jitter are signed: a negative delay sends data early.
int signedNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Lets a file with extra elements still load: the element is logged and passed over with
// everything nested in it.
void unknownElement(QXmlStreamReader& xml)
{
    // Name and line are logged before the skip, because skipping moves the reader on to the end
    // tag.
    qDebug().noquote() << QStringLiteral("Playback file: unknown element %1 skipped (line %2)")
                              .arg(xml.name().toString())
                              .arg(xml.lineNumber());
    xml.skipCurrentElement();
}

// Expects the reader on the mcast start tag and returns once its end tag is reached or an XML
// error occurs. An element that is absent leaves the channel's field as it was.
void readMcast(QXmlStreamReader& xml, ChannelInfo& channel)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("address")) {
            // Text that is no IP address gives a null QHostAddress instead of an error.
            channel.mcastAddress = QHostAddress(xml.readElementText());
            qDebug().noquote() << "Mcast addr:" << channel.mcastAddress.toString();
        } else if (xml.name() == QLatin1String("port")) {
            channel.mcastPort = quint16(unsignedNumber(xml.readElementText()));
            qDebug().noquote() << "Mcast port:" << channel.mcastPort;
        } else {
            unknownElement(xml);
        }
    }
}

// Each child element that is present switches on its kind of rewriting; one that is absent leaves
// it off.
void readAsterix(QXmlStreamReader& xml, ChannelInfo::Asterix& asterix)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("identifier")) {
            // The presence of the element is the flag, so an empty identifier element still asks
            // for rewriting, with SAC 0 and SIC 0.
            asterix.identifier.modify = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("sac")) {
                    asterix.identifier.sac = int(unsignedNumber(xml.readElementText()));
                    qDebug().noquote() << "ASTERIX SAC:" << asterix.identifier.sac;
                } else if (xml.name() == QLatin1String("sic")) {
                    asterix.identifier.sic = int(unsignedNumber(xml.readElementText()));
                    qDebug().noquote() << "ASTERIX SIC:" << asterix.identifier.sic;
                } else {
                    unknownElement(xml);
                }
            }
        } else if (xml.name() == QLatin1String("timestamp")) {
            ChannelInfo::Asterix::Timestamp& t = asterix.timestamp;
            // As with the identifier, presence alone counts: an empty timestamp element means
            // current time, delay 0 and jitter 0, the defaults of the struct.
            t.modify = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("base")) {
                    // Only the exact text "now" selects the current time; anything else, such as
                    // the "orig" that saveToFile writes, selects the recorded one.
                    t.now = xml.readElementText() == QLatin1String("now");
                    qDebug().noquote() << "ASTERIX current time:" << (t.now ? 1 : 0);
                } else if (xml.name() == QLatin1String("delay")) {
                    t.delay = signedNumber(xml.readElementText());
                    qDebug().noquote() << "ASTERIX delay:" << t.delay;
                } else if (xml.name() == QLatin1String("jitter")) {
                    t.jitter = signedNumber(xml.readElementText());
                    qDebug().noquote() << "ASTERIX jitter:" << t.jitter;
                } else {
                    unknownElement(xml);
                }
            }
        } else {
            unknownElement(xml);
        }
    }
}

} // namespace

bool ChannelInfo::Asterix::modify() const
{
    return identifier.modify || timestamp.modify;
}

QString ChannelInfo::Asterix::description() const
{
    if (!modify())
        return QStringLiteral("N/A");
    QString text;
    if (identifier.modify)
        text += QStringLiteral("SAC/SIC=%1/%2 ").arg(identifier.sac).arg(identifier.sic);
    if (timestamp.modify) {
        // The delay is shown with its sign turned round, as it is taken off the base time: 5 gives
        // "Time=Orig-5" and -5 gives "Time=Orig+5". A delay of 0 is left out, but the jitter is
        // always shown.
        text += timestamp.now ? QStringLiteral("Time=Now") : QStringLiteral("Time=Orig");
        if (timestamp.delay > 0)
            text += QStringLiteral("-%1").arg(timestamp.delay);
        else if (timestamp.delay < 0)
            text += QStringLiteral("+%1").arg(-qint64(timestamp.delay));
        // Widening to 64 bits before taking the absolute value, as before the negation above,
        // keeps the smallest int from overflowing.
        text += QStringLiteral("±%1 ").arg(qAbs(qint64(timestamp.jitter)));
    }
    // Each part may end in a blank that separates it from the next; the last one is cut off here.
    return text.trimmed();
}

PlaybackFile::PlaybackFile(QObject* parent) : QObject(parent) {}

// Fills the channel from the children of a channel element, in whatever order they come; a
// repeated simple element overwrites the earlier value. False means that the XML broke inside the
// channel, so the caller does not keep it.
bool PlaybackFile::readChannel(QXmlStreamReader& xml, const QDir& base, ChannelInfo& channel)
{
    qDebug().noquote() << "#Channel#";
    while (xml.readNextStartElement()) {
        // This is a view into the reader's own data, valid only until the next read, so the
        // comparisons must come before the element's text is read.
        const auto name = xml.name();
        if (name == QLatin1String("id")) {
            channel.id = quint16(unsignedNumber(xml.readElementText()));
            qDebug().noquote() << "ID:" << channel.id;
        } else if (name == QLatin1String("name")) {
            channel.name = xml.readElementText();
            qDebug().noquote() << "Name:" << channel.name;
        } else if (name == QLatin1String("description")) {
            channel.description = xml.readElementText();
            qDebug().noquote() << "Description:" << channel.description;
        } else if (name == QLatin1String("file")) {
            // A relative path is resolved against the master file's folder, not the current
            // directory; an absolute one is kept as it is.
            channel.file = QFileInfo(base, xml.readElementText());
            qDebug().noquote() << "File:" << channel.file.absoluteFilePath();
        } else if (name == QLatin1String("frame")) {
            // The value is logged but not stored, and saveToFile writes "none" in its place.
            qDebug().noquote() << "Frame type:" << xml.readElementText();
        } else if (name == QLatin1String("mcast")) {
            readMcast(xml, channel);
        } else if (name == QLatin1String("asterix")) {
            readAsterix(xml, channel.asterix);
        } else {
            unknownElement(xml);
        }
    }
    return !xml.hasError();
}

bool PlaybackFile::loadFromFile(const QString& path)
{
    qDebug().noquote() << "Load playback file:" << path;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable() ||
        info.completeSuffix() != QLatin1String("mcp")) {
        qDebug().noquote() << "Failed to load playback file:" << path;
        return false;
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QDir base = info.absoluteDir();
    QXmlStreamReader xml(&file);
    // Starts from the current value, so a file without a version element leaves the version
    // unchanged. Begin and end start out invalid instead, and a file that lacks them clears the
    // old times.
    int version = fileVersion;
    QDateTime begin;
    QDateTime end;
    QList<ChannelInfo> loaded;
    // recordings > version, begin, end, channels > channel > ...
    if (xml.readNextStartElement() && xml.name() == QLatin1String("recordings")) {
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("version")) {
                const QString text = xml.readElementText();
                if (text != QLatin1String("1")) {
                    qDebug().noquote() << "Unsupported playback file version:" << text;
                    // Leaving early is harmless to the object, since nothing has been assigned to
                    // its members yet.
                    return false;
                }
                version = 1;
            } else if (name == QLatin1String("begin")) {
                begin = QDateTime::fromString(xml.readElementText(), timeFormat);
            } else if (name == QLatin1String("end")) {
                end = QDateTime::fromString(xml.readElementText(), timeFormat);
            } else if (name == QLatin1String("channels")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("channel")) {
                        unknownElement(xml);
                        continue;
                    }
                    ChannelInfo channel;
                    if (readChannel(xml, base, channel))
                        loaded.append(channel);
                }
            } else {
                unknownElement(xml);
            }
        }
    } else if (!xml.hasError()) {
        // Turns a well-formed document with another root into a reader error, so that the check
        // below handles both kinds of failure.
        xml.raiseError(QStringLiteral("the document is no playback file"));
    }
    // After an error readNextStartElement returns false, which ends all the nested loops, so one
    // check here covers the whole parse.
    if (xml.hasError()) {
        qDebug().noquote() << QStringLiteral("Failed to load playback file: %1: %2 (line %3)")
                                  .arg(path, xml.errorString())
                                  .arg(xml.lineNumber());
        return false;
    }
    fileVersion = version;
    beginTime = begin;
    endTime = end;
    channels = loaded;
    qDebug().noquote() << QStringLiteral("Load %1 channels").arg(channels.size());
    return true;
}

bool PlaybackFile::saveToFile(const QString& path)
{
    qDebug().noquote() << "Save master file:" << path;
    const QFileInfo info(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing master file intact.
    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QDir base = info.absoluteDir();
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("recordings"));
    // The number is fixed, whatever fileVersion holds, and is the one that loadFromFile accepts.
    xml.writeTextElement(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("begin"), beginTime.toString(timeFormat));
    xml.writeTextElement(QStringLiteral("end"), endTime.toString(timeFormat));
    xml.writeStartElement(QStringLiteral("channels"));
    // The const view keeps the loop from detaching, and so copying, a list that shares its data
    // with another.
    for (const ChannelInfo& channel : std::as_const(channels)) {
        xml.writeStartElement(QStringLiteral("channel"));
        xml.writeTextElement(QStringLiteral("id"), QString::number(channel.id));
        xml.writeTextElement(QStringLiteral("name"), channel.name);
        xml.writeTextElement(QStringLiteral("description"), channel.description);
        // A master file /data/day/a.mcp with a recording /data/rec/x gets "../rec/x", so the
        // folders can be moved together.
        xml.writeTextElement(QStringLiteral("file"),
                             base.relativeFilePath(channel.file.absoluteFilePath()));
        xml.writeTextElement(QStringLiteral("frame"), QStringLiteral("none"));
        xml.writeStartElement(QStringLiteral("mcast"));
        xml.writeTextElement(QStringLiteral("address"), channel.mcastAddress.toString());
        xml.writeTextElement(QStringLiteral("port"), QString::number(channel.mcastPort));
        xml.writeEndElement();
        // Written in the form the loader reads, so that a saved playback plays the same.
        const ChannelInfo::Asterix& a = channel.asterix;
        // The element is written only when something is rewritten, because its children switch
        // rewriting on when loaded. Values whose modify flag is off are therefore not saved.
        if (a.modify()) {
            xml.writeStartElement(QStringLiteral("asterix"));
            if (a.identifier.modify) {
                xml.writeStartElement(QStringLiteral("identifier"));
                xml.writeTextElement(QStringLiteral("sac"), QString::number(a.identifier.sac));
                xml.writeTextElement(QStringLiteral("sic"), QString::number(a.identifier.sic));
                xml.writeEndElement();
            }
            if (a.timestamp.modify) {
                xml.writeStartElement(QStringLiteral("timestamp"));
                xml.writeTextElement(QStringLiteral("base"), a.timestamp.now
                                                                 ? QStringLiteral("now")
                                                                 : QStringLiteral("orig"));
                xml.writeTextElement(QStringLiteral("delay"), QString::number(a.timestamp.delay));
                xml.writeTextElement(QStringLiteral("jitter"), QString::number(a.timestamp.jitter));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The order matters: commit runs only if the writer met no error, and otherwise the temporary
    // file is discarded.
    return !xml.hasError() && file.commit();
}

// Gives direct access to the stored list, so edits take effect in the next save. A later load or
// setChannels replaces the contents, after which references to single channels must not be used.
QList<ChannelInfo>& PlaybackFile::getChannels()
{
    return channels;
}

void PlaybackFile::setChannels(const QList<ChannelInfo>& list)
{
    channels = list;
}

int PlaybackFile::getFileVersion() const
{
    return fileVersion;
}

void PlaybackFile::setFileVersion(int version)
{
    fileVersion = version;
}

QDateTime PlaybackFile::getBeginTime() const
{
    return beginTime;
}

// The time is stored as given and not compared with the end time.
void PlaybackFile::setBeginTime(const QDateTime& time)
{
    beginTime = time;
}

QDateTime PlaybackFile::getEndTime() const
{
    return endTime;
}

void PlaybackFile::setEndTime(const QDateTime& time)
{
    endTime = time;
}

} // namespace velmara::recorvo
