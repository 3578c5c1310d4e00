#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

// Every message box, file dialog, colour dialog and modal run of the editor
// goes through here, so that tests can answer them without a user.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A message box with the given buttons and no default button; the button
    // pressed, or Cancel/No/Ok (whichever it offers) when it was closed.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons);
    // The chosen file, or an empty text when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& proposal,
                                 const QString& filter);
    // The chosen colour, or an invalid colour when cancelled.
    virtual QColor color(const QColor& initial, QWidget* parent, const QString& title);
    // Runs the dialog modally; its result code.
    virtual int exec(QDialog& dialog);

    // The prompts in force; a default set unless a test installed its own.
    static Prompts& current();
    // Installs prompts (not owned); null brings the default back.
    static void install(Prompts* prompts);
};
