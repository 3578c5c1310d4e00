#include "modelesswindow.h"

#include "uistate.h"

ModelessWindow::ModelessWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QString ModelessWindow::stateGroup() const
{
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
    saveWindowGeometry(stateGroup(), saveGeometry());
    QWidget::hideEvent(event);
}
