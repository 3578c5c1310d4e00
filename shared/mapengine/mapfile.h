#pragma once

#include "mapdata.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

#include <memory>

// One access to one static map file in one format: open, read or write once,
// close. Reading hands back whatever could be read; errorString() says whether
// it was all.
class MapFile : public QObject
{
    Q_OBJECT

public:
    enum Format
    {
        UnknownFormat = 0,
        LegacyFormat = 1,
        XmlFormat = 2,
        BinaryFormat = 3
    };
    enum OpenModeFlag
    {
        ReadMode = 1,
        WriteMode = 2
    };
    Q_DECLARE_FLAGS(OpenMode, OpenModeFlag)

    MapFile(Format format, QObject* parent);
    ~MapFile() override;

    // The open modes the format can work in.
    virtual int supportedModes() const;
    // The format's file suffix, without the dot.
    virtual QString defaultSuffix() const = 0;

    // Opens the file for reading or writing; false with errorString() set on failure.
    // Writing goes to a temporary file that replaces the target only on close().
    bool open(const QFileInfo& fileInfo, const Format& format, OpenMode mode);
    // Closes the file. After a write, the target is replaced only when everything
    // was written; false (and errorString() set) when it was not.
    bool close();
    MapData read();
    void write(const MapData& data);
    bool isOpen() const;

    Format format() const { return m_format; }
    QString formatName() const { return formatToString(m_format); }
    QString errorString() const { return m_errorString; }
    void setErrorString(const QString& text) { m_errorString = text; }

    static QString formatToString(Format format);
    static Format formatFromString(const QString& text);

protected:
    // Attaches the format's reader, writer or stream once the file is open.
    virtual bool openDevice();
    virtual void closeDevice();
    virtual MapData readData() = 0;
    virtual void writeData(const MapData& data) = 0;

    // The file being read, or the temporary file being written.
    QIODevice* device();
    const QFileInfo& fileInfo() const { return m_fileInfo; }
    OpenMode mode() const { return m_mode; }

private:
    QFileInfo m_fileInfo;
    Format m_format;
    OpenMode m_mode;
    QFile m_file;
    std::unique_ptr<QSaveFile> m_saveFile;
    QString m_errorString;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MapFile::OpenMode)
