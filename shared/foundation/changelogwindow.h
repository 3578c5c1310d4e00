#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ChangelogWindow;
}

// "<program base name>-changelog.md" for a program file (see programBaseName).
QString changelogFileName(const QString& programFilePath);

// The "What's New?" dialog: the program's Markdown change log from beside the
// executable.
class ChangelogWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ChangelogWindow(QWidget* parent = nullptr);
    ~ChangelogWindow() override;

    // Shows the change log, or "File not found: <path>" when it is missing.
    void loadChangelog();

private:
    std::unique_ptr<Ui::ChangelogWindow> m_ui;
};
