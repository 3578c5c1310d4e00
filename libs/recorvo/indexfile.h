#pragma once

#include "filereader.h"

#include <QFileInfo>
#include <QList>
#include <memory>

namespace velmara::recorvo {

// A recording index: an XML list of recordings that replay one after another.
class RECORVO_EXPORT IndexFile : public QObject
{
    Q_OBJECT

public:
    explicit IndexFile(QObject* parent = nullptr);

    // Replaces version, description and list by those of the index file at `path`
    // (complete suffix "rei"); false, with an empty list, when the file cannot be
    // read, is not well-formed or has another version than 1.
    bool loadFromFile(const QString& path);
    // Writes the index, paths relative to the index file's directory where possible.
    bool saveToFile(const QString& path);

    QList<QFileInfo>& getFileList();
    void setFileList(const QList<QFileInfo>& files);
    int getVersion() const;
    void setVersion(int value);
    QString getDescription() const;
    void setDescription(const QString& text);

private:
    int version = 1;
    QString description;
    QList<QFileInfo> fileList;
};

// Replays the native binary and XML recordings of an index as one stream. A listed
// file that is missing, cannot be opened or has another format is skipped.
class RECORVO_EXPORT IndexFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit IndexFileReader(QObject* parent = nullptr);
    ~IndexFileReader() override;

protected:
    bool openFile() override;
    void closeFile() override;
    // The next packet of the current member; type 7 once every member has ended.
    DataPacket readPacket() override;
    void resetFile() override;
    // True right after the last packet of the last member that has packets.
    bool atEndFile() override;

private:
    // Makes `currentReader` a member with packets left, moving on past ended,
    // missing and unsupported entries; false when none is left.
    bool seekMember();
    void dropMember();

    IndexFile index;
    int current = 0;
    std::unique_ptr<FileReader> currentReader;
};

} // namespace velmara::recorvo
