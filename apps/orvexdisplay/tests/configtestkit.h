/*
 * Gives the Config tests a common way to read fields, make files and keep secrets apart. Fields
 * are found by key in the table from ConfigFields::fields() and turned into text by a visitor over
 * the field's member pointer. File helpers read and write raw bytes without QSettings, so tests
 * can plant broken content and see what is really stored.
 */
#pragma once

#include "config.h"
#include "configfields_p.h"
#include "coordinatetext.h"
#include "secretstore.h"

#include <QFile>
#include <QTemporaryDir>

// A field's value as text, so that any field can be compared and reported
// through one table.
inline QString fieldText(const Config& config, const ConfigFields::Field& field)
{
    // One overload per member type. Pointers to members of different types do not convert into
    // each other, so a new field type fails to compile until it gets an overload here.
    struct Visitor
    {
        const Config& c;
        QString operator()(bool Config::*m) const { return c.*m ? "true" : "false"; }
        QString operator()(int Config::*m) const { return QString::number(c.*m); }
        QString operator()(uint Config::*m) const { return QString::number(c.*m); }
        QString operator()(quint16 Config::*m) const { return QString::number(c.*m); }
        QString operator()(quint8 Config::*m) const { return QString::number(c.*m); }
        // Seventeen significant digits tell any two doubles apart, so equal texts mean equal
        // values. This is why 0.35 appears as 0.34999999999999998.
        QString operator()(double Config::*m) const { return QString::number(c.*m, 'g', 17); }
        QString operator()(QString Config::*m) const { return c.*m; }
        QString operator()(QColor Config::*m) const
        {
            // Alpha comes first in this form: #64ff0000 is red with alpha 100.
            return (c.*m).isValid() ? (c.*m).name(QColor::HexArgb) : QStringLiteral("invalid");
        }
        QString operator()(QList<QColor> Config::*m) const
        {
            QStringList names;
            for (const QColor& color : c.*m)
                names.append(color.isValid() ? color.name(QColor::HexArgb)
                                             : QStringLiteral("invalid"));
            return names.join(u' ');
        }
        QString operator()(QGeoCoordinate Config::*m) const
        {
            return (c.*m).isValid() ? formatCoordinate(c.*m, CoordinateTextStyle::DmsHundredths)
                                    : QStringLiteral("invalid");
        }
        QString operator()(QHostAddress Config::*m) const { return (c.*m).toString(); }
        QString operator()(QNetworkInterface Config::*m) const
        {
            return (c.*m).isValid() ? (c.*m).name() : QStringLiteral("none");
        }
        QString operator()(QFileInfo Config::*m) const { return (c.*m).filePath(); }
        QString operator()(velmara::modes::ModeSEncapsulation::Format Config::*m) const
        {
            return QString::number(int(c.*m));
        }
        QString operator()(SensorInfo::Type Config::*m) const { return QString::number(int(c.*m)); }
        QString operator()(TileProvider::Service Config::*m) const
        {
            return QString::number(int(c.*m));
        }
    };
    return std::visit(Visitor{config}, field.member);
}

inline const ConfigFields::Field& fieldNamed(const char* key)
{
    for (const ConfigFields::Field& f : ConfigFields::fields()) {
        if (qstrcmp(f.key, key) == 0)
            return f;
    }
    // A misspelt key ends the whole test program, which is also why no return is needed after the
    // loop.
    qFatal("no field %s", key);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A partial write counts as a failure. The file is closed when f goes out of scope, so the
    // bytes can be read as soon as the function returns.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 4 KiB of octets that are no text: what a settings file may hold after a disk fault.
inline QByteArray noiseBytes()
{
    QByteArray noise;
    // The same octets come out on every run, beginning with 0, 239, 222. The factor is odd, so
    // each block of 256 holds every octet value once, including NUL.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919) & 0xff));
    return noise;
}

// Each test keeps its sealed secrets under a key file of its own and asks no
// secret service unless it sets one up itself.
class SecretsInTempDir
{
public:
    SecretsInTempDir()
    {
        // Both settings are static and apply to the whole process, so two of these objects must
        // not be alive at once.
        SecretStore::setKeychainEnabled(false);
        SecretStore::setKeyFilePath(m_dir.filePath(QStringLiteral("keys/orvexdisplay_secret.key")));
    }
    // The path is reset before m_dir is destroyed and removes its folder. The keychain stays
    // turned off.
    ~SecretsInTempDir() { SecretStore::setKeyFilePath(QString()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
