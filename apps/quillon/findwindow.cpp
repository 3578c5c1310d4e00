/*
 * Turns typing, the two buttons and the Return and Enter keys into the signals findTextChanged and
 * findRequested, and shows the result handed back through setMatchStatus(). The flag of
 * findRequested is true for a backward search.
 */
#include "findwindow.h"

#include "ui_findwindow.h"

#include <QKeyEvent>

FindWindow::FindWindow(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FindWindow>())
{
    ui->setupUi(this);
    connect(ui->text, &QLineEdit::textChanged, this, &FindWindow::findTextChanged);
    connect(ui->btnPrevious, &QToolButton::clicked, this,
            [this] { emit findRequested(searchText(), true); });
    connect(ui->btnNext, &QToolButton::clicked, this,
            [this] { emit findRequested(searchText(), false); });
}

FindWindow::~FindWindow() = default;

QString FindWindow::searchText() const
{
    return ui->text->text();
}

void FindWindow::activateFind()
{
    raise();
    activateWindow();
    ui->text->setFocus();
    ui->text->selectAll();
}

void FindWindow::setMatchStatus(int position, int count)
{
    // Tested first, so that a cleared field shows nothing rather than "No Matches".
    if (searchText().isEmpty())
        ui->labelStatus->clear();
    else if (count > 0)
        ui->labelStatus->setText(QStringLiteral("%1 / %2").arg(position).arg(count));
    else
        ui->labelStatus->setText(tr("No Matches"));
}

void FindWindow::keyPressEvent(QKeyEvent* event)
{
    // Return searches instead of closing the dialog; Shift turns the direction.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit findRequested(searchText(), event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Other keys keep their dialog meaning, such as Escape closing the window.
    QDialog::keyPressEvent(event);
}

void FindWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui->text->setFocus();
    // With the old text selected, the first key typed replaces it.
    ui->text->selectAll();
}
