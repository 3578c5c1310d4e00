#pragma once

#include "filewriter.h"

#include <QDateTime>
#include <QSaveFile>

namespace velmara::recorvo {

// DataRP version 1 recording, another recording system's format: a text index file
// (the file named, "*.idx") and beside it a data file holding the payloads back to
// back. Each index line gives a packet's interval to the previous one in seconds, its
// offset and length in the data file, and the offset after it.
class RECORVO_EXPORT DrpV1FileWriter : public FileWriter
{
    Q_OBJECT

public:
    explicit DrpV1FileWriter(QObject* parent = nullptr);

    // The data file's path: the index file's name without its last suffix, plus ".dat".
    QString dataFilePath() const;

protected:
    // Opens the data file and writes the index header; false when either fails.
    bool openFile() override;
    // Puts the data file in place and ends the index; when the data file cannot be
    // completed the index is dropped too, so that close() reports the failure.
    void closeFile() override;
    // False when the payload or its index line could not be written.
    bool writePacket(const DataPacket& packet) override;

private:
    bool writeLine(const QString& line);

    QSaveFile dataFile;
    QDateTime lastTime;
    qint64 offset = 0;
};

} // namespace velmara::recorvo
