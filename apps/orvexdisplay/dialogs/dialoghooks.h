#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QDialog;
class QWidget;

// What the settings dialog asks of the desktop and the machine: native
// dialogs, message boxes, the What's This pop-up, network interfaces and
// serial ports. Each defaults to the real thing; tests replace them.
struct DialogHooks
{
    // The chosen colour, invalid when cancelled.
    std::function<QColor(const QColor& initial, QWidget* parent, const QString& title)> getColor;
    // The chosen path, empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)>
        getOpenFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter, bool confirmOverwrite)>
        getSaveFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>
        getExistingDirectory;
    // Shows a message box whose text is plain text; returns the button pressed.
    std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        message;
    std::function<void(const QPoint& globalPos, const QString& text, QWidget* widget)>
        showWhatsThis;
    // Readable name and index of every interface that can multicast.
    std::function<QList<std::pair<QString, int>>()> multicastInterfaces;
    // Names of the serial ports present.
    std::function<QStringList()> serialPorts;
    // Runs a sub-dialog modally; returns its result code.
    std::function<int(QDialog& dialog)> exec;
};

// The hooks in use; the settings dialog reads them each time it needs one.
DialogHooks& dialogHooks();
// The hooks that reach the desktop and the machine.
DialogHooks defaultDialogHooks();
