/*
 * Sends each prompt to the matching Qt dialog by default, while current() lets an installed object
 * answer in its place.
 */
#include "prompts.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

namespace {
// Null means that the default prompts are in force.
Prompts* installed = nullptr;
} // namespace

QMessageBox::StandardButton Prompts::message(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(QMessageBox::NoButton);
    // exec() gives the pressed standard button as an int, hence the cast.
    return QMessageBox::StandardButton(box.exec());
}

QString Prompts::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                              const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Prompts::saveFileName(QWidget* parent, const QString& caption, const QString& proposal,
                              const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
}

QColor Prompts::color(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

int Prompts::exec(QDialog& dialog)
{
    return dialog.exec();
}

Prompts& Prompts::current()
{
    // Made on the first call and kept until the program ends. An installed object has to outlive
    // its use, since only its pointer is stored.
    static Prompts defaults;
    return installed ? *installed : defaults;
}

void Prompts::install(Prompts* prompts)
{
    installed = prompts;
}
