#pragma once

#include "recorvo_global.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QXmlStreamReader;

namespace velmara::recorvo {

// One channel of a multi-channel playback: a recording file, the multicast address
// and port its data go to, and how its ASTERIX data are rewritten on the way.
struct RECORVO_EXPORT ChannelInfo
{
    struct RECORVO_EXPORT Asterix
    {
        struct Identifier
        {
            bool modify = false; // replace the data source identifier
            int sac = 0;
            int sic = 0;
        };
        struct Timestamp
        {
            bool modify = false; // rewrite the time stamps
            bool now = true;     // to the current time, not the recorded one
            int delay = 0;
            int jitter = 0;
        };

        // True when either part rewrites anything.
        bool modify() const;
        // One line such as "SAC/SIC=1/2 Time=Orig-5±3"; "N/A" when nothing is rewritten.
        QString description() const;

        Identifier identifier;
        Timestamp timestamp;
    };

    quint16 id = 0;
    QString name;
    QString description;
    QFileInfo file;
    QHostAddress mcastAddress;
    quint16 mcastPort = 0;
    Asterix asterix;
};

// A playback master file ("*.mcp"): a time window and the channels of a playback, as
// an XML document.
class RECORVO_EXPORT PlaybackFile : public QObject
{
    Q_OBJECT

public:
    explicit PlaybackFile(QObject* parent = nullptr);

    // Replaces the time window and the channels with those of the file. False, with
    // everything left as it was, for a missing or unreadable file, a name not ending in
    // ".mcp", an unsupported version or a document that is not well-formed.
    bool loadFromFile(const QString& path);
    // Writes the window and the channels, ASTERIX options included; file paths relative
    // to the master file's folder. False when the file cannot be written.
    bool saveToFile(const QString& path);

    QList<ChannelInfo>& getChannels();
    void setChannels(const QList<ChannelInfo>& channels);
    int getFileVersion() const;
    void setFileVersion(int version);
    QDateTime getBeginTime() const;
    void setBeginTime(const QDateTime& time);
    QDateTime getEndTime() const;
    void setEndTime(const QDateTime& time);

private:
    bool readChannel(QXmlStreamReader& xml, const QDir& base, ChannelInfo& channel);

    int fileVersion = 1;
    QDateTime beginTime;
    QDateTime endTime;
    QList<ChannelInfo> channels;
};

} // namespace velmara::recorvo
