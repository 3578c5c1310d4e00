/*
 * Shows the changelog found beside the executable, under a name derived from the program's own
 * file, loading it once during construction.
 */
#include "changelogwindow.h"

#include "manualopener.h"
#include "ui_changelogwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString changelogFileName(const QString& programFilePath)
{
    return programBaseName(programFilePath) + QStringLiteral("-changelog.md");
}

ChangelogWindow::ChangelogWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ChangelogWindow>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    loadChangelog();
}

ChangelogWindow::~ChangelogWindow() = default;

void ChangelogWindow::loadChangelog()
{
    const QString name = changelogFileName(QCoreApplication::applicationFilePath());
    const QFileInfo file(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name));
    // A directory of that name is rejected here and gets the message below.
    if (file.isFile() && file.isReadable()) {
        // The type is given explicitly so that the text is rendered as Markdown.
        m_ui->txtChangelog->setSource(QUrl::fromLocalFile(file.absoluteFilePath()),
                                      QTextDocument::MarkdownResource);
        return;
    }
    // Plain text keeps characters in the path from being read as markup.
    m_ui->txtChangelog->setPlainText(
        tr("File not found: %1").arg(QDir::toNativeSeparators(file.absoluteFilePath())));
}
