/*
 * Finds a manual beside the program or builds its web address, and hands the result to the desktop
 * to open. The openManual family goes through one helper that tries the local file before the
 * online address, filling in whichever of name and topic the caller left out from one shared state
 * object. The setters change that state for later calls, and the URL template in it serves every
 * online opening.
 */
#include "manualopener.h"

#include "apppaths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

struct ManualState
{
    QString name;
    QString topic;
    bool onlineOnly = false;
    QString urlTemplate = QStringLiteral("https://www.velmara.com/products/%1/manual/html/#%2");
};

ManualState& state()
{
    // Created on first use, so a setter also works during another file's static initialisation.
    static ManualState s;
    return s;
}

bool openLocalOrOnline(const QString& name, const QString& topic)
{
    // A local file that exists but fails to open also gives false, so the online manual is still
    // tried.
    if (!state().onlineOnly && openLocalManual(name))
        return true;
    return openOnlineManual(name, topic);
}

} // namespace

bool openLocalManual(const QString& name)
{
    const QDir dir(applicationDirPath());
    for (const char* pattern : {"%1.pdf", "%1.html", "%1.chm"}) {
        const QString path = dir.absoluteFilePath(QString::fromLatin1(pattern).arg(name));
        // The first existing file settles the result: when the pdf cannot be opened, an html file
        // beside it is not tried.
        if (QFileInfo::exists(path))
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    return false;
}

bool openOnlineManual(const QString& product, const QString& topic)
{
    // The template is a setting; only a secure web address is handed to the desktop.
    const QUrl url(state().urlTemplate.arg(product).arg(topic), QUrl::TolerantMode);
    // QUrl keeps the scheme in lower case, so a template that spells it in capitals passes too.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool openManual()
{
    return openLocalOrOnline(state().name, state().topic);
}

bool openManual(const QString& name, const QString& topic)
{
    return openLocalOrOnline(name, topic);
}

bool openManualNamed(const QString& name)
{
    return openLocalOrOnline(name, state().topic);
}

bool openManualAtTopic(const QString& topic)
{
    return openLocalOrOnline(state().name, topic);
}

QString manualName()
{
    return state().name;
}

void setManualName(const QString& name)
{
    state().name = name;
}

QString manualTopic()
{
    return state().topic;
}

void setManualTopic(const QString& topic)
{
    state().topic = topic;
}

void setManualOnlineOnly(bool onlineOnly)
{
    state().onlineOnly = onlineOnly;
}

void setManualUrlTemplate(const QString& urlTemplate)
{
    state().urlTemplate = urlTemplate;
}

QString programBaseName(const QString& programFilePath)
{
    // The cut at the first dot comes before the removal: viewer-debug.1.exe becomes viewer-debug,
    // then viewer.
    return QFileInfo(programFilePath).baseName().remove(QStringLiteral("-debug"));
}

QString programManualName(const QString& programFilePath)
{
    return programBaseName(programFilePath) + QStringLiteral("-manual");
}

bool openProgramHelp(const QString& product)
{
    // The online-only setting and the stored name and topic play no part here.
    return openLocalManual(programManualName(QCoreApplication::applicationFilePath())) ||
           openOnlineManual(product, QString());
}
