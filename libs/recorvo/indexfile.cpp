#include "indexfile.h"

#include <QDebug>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velmara::recorvo {

IndexFile::IndexFile(QObject* parent) : QObject(parent) {}

bool IndexFile::loadFromFile(const QString& path)
{
    qDebug().noquote() << "Load index file: " + path;
    fileList.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable() ||
        info.completeSuffix() != QLatin1String("rei")) {
        qDebug().noquote() << "Failed to load index file: " + path;
        return false;
    }
    QFile input(info.absoluteFilePath());
    if (!input.open(QIODevice::ReadOnly))
        return false;

    const QDir base = info.absoluteDir();
    int readVersion = 1;
    QString readDescription;
    QList<QFileInfo> readList;
    QXmlStreamReader xml(&input);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("version")) {
            const QString text = xml.readElementText();
            if (text != QLatin1String("1")) {
                qDebug().noquote() << "Unsupported index file version: " + text;
                return false;
            }
            readVersion = text.toInt();
        } else if (name == QLatin1String("description")) {
            readDescription = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == QLatin1String("file")) {
            qDebug() << "#File#";
            QFileInfo entry;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("path")) {
                    xml.skipCurrentElement();
                    continue;
                }
                // Relative paths are relative to the index, absolute ones stay.
                entry = QFileInfo(base, xml.readElementText());
                qDebug().noquote() << "Path: " + entry.absoluteFilePath();
            }
            readList.append(entry);
        }
    }
    if (xml.hasError()) {
        qDebug().noquote() << QStringLiteral("Failed to load index file: %1: %2 (line %3)")
                                  .arg(path, xml.errorString())
                                  .arg(xml.lineNumber());
        return false;
    }
    version = readVersion;
    description = readDescription;
    fileList = readList;
    qDebug().noquote() << QStringLiteral("Load %1 files").arg(fileList.size());
    return true;
}

bool IndexFile::saveToFile(const QString& path)
{
    qDebug().noquote() << "Save index file: " + path;
    const QFileInfo info(path);
    QSaveFile output(info.absoluteFilePath());
    if (!output.open(QIODevice::WriteOnly))
        return false;
    const QDir base = info.absoluteDir();
    QXmlStreamWriter xml(&output);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("index"));
    xml.writeTextElement(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("description"), description);
    xml.writeStartElement(QStringLiteral("files"));
    for (const QFileInfo& entry : std::as_const(fileList)) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeTextElement(QStringLiteral("path"),
                             base.relativeFilePath(entry.absoluteFilePath()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && output.commit();
}

QList<QFileInfo>& IndexFile::getFileList()
{
    return fileList;
}

void IndexFile::setFileList(const QList<QFileInfo>& files)
{
    fileList = files;
}

int IndexFile::getVersion() const
{
    return version;
}

void IndexFile::setVersion(int value)
{
    version = value;
}

QString IndexFile::getDescription() const
{
    return description;
}

void IndexFile::setDescription(const QString& text)
{
    description = text;
}

IndexFileReader::IndexFileReader(QObject* parent) : FileReader(parent) {}

IndexFileReader::~IndexFileReader()
{
    dropMember();
}

void IndexFileReader::dropMember()
{
    if (currentReader)
        currentReader->close();
    currentReader.reset();
}

bool IndexFileReader::seekMember()
{
    const QList<QFileInfo>& entries = index.getFileList();
    while (current < entries.size()) {
        if (!currentReader) {
            const QString path = entries[current].absoluteFilePath();
            const Format memberFormat = formatFromFileName(path);
            qDebug().noquote() << "Open new file: " + path;
            if (memberFormat == BinaryRecording || memberFormat == XmlRecording) {
                currentReader.reset(FileReader::create(memberFormat));
                if (!currentReader->open(path, memberFormat))
                    dropMember();
            }
            if (!currentReader) {
                qDebug().noquote() << "Index file: skipped " + path;
                ++current;
                continue;
            }
        }
        if (!currentReader->atEnd())
            return true;
        dropMember();
        ++current;
    }
    return false;
}

bool IndexFileReader::openFile()
{
    if (!index.loadFromFile(file.fileName()) || index.getFileList().isEmpty())
        return false;
    current = 0;
    dropMember();
    seekMember();
    return true;
}

void IndexFileReader::closeFile()
{
    current = 0;
    dropMember();
}

DataPacket IndexFileReader::readPacket()
{
    if (!seekMember()) {
        close();
        DataPacket packet;
        packet.type = DataPacket::EndOfFile;
        return packet;
    }
    const DataPacket packet = currentReader->read();
    // Moving on at once lets the end show right after the last packet.
    seekMember();
    return packet;
}

void IndexFileReader::resetFile()
{
    current = 0;
    dropMember();
    if (rewindFile())
        seekMember();
}

bool IndexFileReader::atEndFile()
{
    return !currentReader || currentReader->atEnd();
}

} // namespace velmara::recorvo
