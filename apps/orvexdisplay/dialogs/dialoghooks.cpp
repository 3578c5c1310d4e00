/*
 * Bundles the desktop's dialogs and hardware queries into a table of callables and keeps one
 * shared copy for the whole process. defaultDialogHooks() builds a fresh table on each call, while
 * dialogHooks() hands out the shared one by mutable reference. Replacing a member there changes
 * what later callers get, and assigning a fresh default table puts the real behaviour back.
 */
#include "dialoghooks.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QNetworkInterface>
#include <QSerialPortInfo>
#include <QWhatsThis>

DialogHooks defaultDialogHooks()
{
    DialogHooks hooks;
    hooks.getColor = [](const QColor& initial, QWidget* parent, const QString& title) {
        return QColorDialog::getColor(initial, parent, title);
    };
    hooks.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    hooks.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter, bool confirmOverwrite) {
        // The file dialog asks before overwriting unless told not to, so only a false
        // confirmOverwrite needs a flag. The nullptr means the filter the user picked is not
        // reported back.
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                            confirmOverwrite ? QFileDialog::Options()
                                                             : QFileDialog::DontConfirmOverwrite);
    };
    hooks.getExistingDirectory = [](QWidget* parent, const QString& caption, const QString& dir) {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    };
    hooks.message = [](QWidget* parent, QMessageBox::Icon icon, const QString& title,
                       const QString& text, QMessageBox::StandardButtons buttons) {
        // Texts may carry names read from files: never let them format the box.
        QMessageBox box(icon, title, text, buttons, parent);
        box.setTextFormat(Qt::PlainText);
        // exec() blocks until the box closes and returns the pressed standard button as an int,
        // hence the cast. The box lives on the stack, so it is gone on return even though it has a
        // parent.
        return QMessageBox::StandardButton(box.exec());
    };
    hooks.showWhatsThis = [](const QPoint& pos, const QString& text, QWidget* widget) {
        QWhatsThis::showText(pos, text, widget);
    };
    hooks.multicastInterfaces = [] {
        QList<std::pair<QString, int>> list;
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            if (i.flags().testFlag(QNetworkInterface::CanMulticast))
                list.append({i.humanReadableName(), i.index()});
        }
        return list;
    };
    hooks.serialPorts = [] {
        QStringList names;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            names.append(port.portName());
        return names;
    };
    hooks.exec = [](QDialog& dialog) { return dialog.exec(); };
    return hooks;
}

DialogHooks& dialogHooks()
{
    // Built on the first call and kept until the process ends, so a replaced hook stays in force
    // until something assigns it again.
    static DialogHooks hooks = defaultDialogHooks();
    return hooks;
}
