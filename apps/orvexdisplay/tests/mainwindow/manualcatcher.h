#pragma once

// Replaces the desktop's viewers with a recorder of the addresses opened, and
// puts manual files beside the test program for as long as it lives.
#include "apppaths.h"
#include "manualopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUrl>

// Test processes run side by side share the test program's folder: whoever
// puts files there holds this lock meanwhile.
class ProgramDirLock
{
public:
    ProgramDirLock()
        : m_lock(QDir(applicationDirPath()).absoluteFilePath(QStringLiteral(".program-dir.lock")))
    {
        m_lock.lock();
    }

private:
    QLockFile m_lock;
};

class ManualCatcher : public QObject
{
    Q_OBJECT
public:
    explicit ManualCatcher(const QStringList& suffixes)
    {
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        for (const QString& suffix : suffixes) {
            paths.append(localPath(suffix));
            QFile file(paths.last());
            file.open(QIODevice::WriteOnly);
        }
    }
    ~ManualCatcher() override
    {
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        for (const QString& path : paths)
            QFile::remove(path);
    }
    // The manual of this test program with the suffix, e.g. ".pdf".
    static QString localPath(const QString& suffix)
    {
        return QDir(applicationDirPath())
            .absoluteFilePath(programManualName(QCoreApplication::applicationFilePath()) + suffix);
    }

    ProgramDirLock lock;
    QList<QUrl> opened;
    QStringList paths;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};
