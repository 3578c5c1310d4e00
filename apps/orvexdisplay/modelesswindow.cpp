/*
 * Ties a dialog's geometry to its show and hide events through the UI-state helpers, with one
 * group per class.
 */
#include "modelesswindow.h"

#include "uistate.h"

#include <QDebug>

ModelessWindow::ModelessWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QString ModelessWindow::stateGroup() const
{
    // metaObject() is virtual, so a StatsWindow gets a group of its own; a subclass without
    // Q_OBJECT would share its base's.
    return QString::fromLatin1(metaObject()->className());
}

void ModelessWindow::showEvent(QShowEvent* event)
{
    const QByteArray geometry = loadWindowGeometry(stateGroup());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    QDialog::showEvent(event);
}

void ModelessWindow::hideEvent(QHideEvent* event)
{
    if (!saveWindowGeometry(stateGroup(), saveGeometry()))
        qWarning().noquote() << "Cannot save the window state to" << uiStateFilePath();
    QWidget::hideEvent(event);
}
