#pragma once

#include "datapacket.h"
#include "recfile.h"

#include <QDir>
#include <QSaveFile>

namespace velmara::recorvo {

// Base of every recording writer. The recording goes to a temporary file that
// replaces the named file only when closed without error, so a failed write never
// destroys an earlier recording of the same name.
class RECORVO_EXPORT FileWriter : public RecFile
{
    Q_OBJECT

public:
    explicit FileWriter(QObject* parent = nullptr);
    ~FileWriter() override;

    // A new writer for the format, owned by the caller; null when the format has none.
    static FileWriter* create(const Format& format);

    QString filePath() const;
    void setFilePath(const QString& path);
    void setFileType(const Format& format);
    // Sets path and format, then opens.
    bool open(const QString& path, const Format& format);
    // Starts a new recording; false for format 0, a directory that cannot be written
    // or a file that cannot be created.
    bool open();
    bool isOpen() const;
    // Writes one packet; false when it could not be written.
    bool write(const DataPacket& packet);
    // Ends the format and puts the recording in place; false when any write failed
    // (the earlier file, if any, is then left untouched).
    bool close();

protected:
    virtual bool openFile() = 0;
    virtual void closeFile() = 0;
    virtual bool writePacket(const DataPacket& packet) = 0;

    QString path;
    Format format = UnknownFile;
    QDir dir;
    QString baseName;
    QString suffix;
    QSaveFile file;
};

} // namespace velmara::recorvo
