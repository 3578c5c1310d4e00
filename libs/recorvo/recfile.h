#pragma once

#include "recorvo_global.h"

#include <QList>
#include <QObject>
#include <QString>

namespace velmara::recorvo {

// The recording formats: names, file-dialog filters and detection by file name.
class RECORVO_EXPORT RecFile : public QObject
{
    Q_OBJECT

public:
    enum Format
    {
        UnknownFile = 0,
        BinaryRecording = 1,
        XmlRecording = 2,
        CompressedXmlRecording = 3,
        RecordingIndex = 4,
        PcapCapture = 5,
        PcapngCapture = 6,
        RdcuAirConRecording = 7,
        RdcuManagAirRecording = 8,
        AirNetLog = 9,
        RawAsterixRecording = 10,
        DravokRecording = 11,
        DisccLog = 12,
        CaptMsjLanRecording = 13,
        DataRpV1Recording = 14
    };

    explicit RecFile(QObject* parent = nullptr);

    // Display name of a format; "Unknown File" for values outside the table.
    static QString formatDescription(const Format& format);
    // Space-separated wildcards of a format; empty for values outside the table.
    static QString formatWildcard(const Format& format);
    // "<description> File (<wildcards>)".
    static QString formatNameFilter(const Format& format);
    // A file-dialog filter list: "All Supported File (...)" then one entry per format.
    static QString formatNameFilter(const QList<Format>& formats);
    // The format a file name (or path) stands for, UnknownFile when none.
    static Format formatFromFileName(const QString& fileName);
};

// Identity texts of the library.
class RECORVO_EXPORT Recorvo
{
public:
    // "3.0.0".
    static QString version();
    // Build date as "Mmm d yyyy".
    static QString build();
    // One line saying what the library is.
    static QString about();
    // The maker's contact address (build setting RECORVO_CONTACT).
    static QString contact();
};

} // namespace velmara::recorvo
