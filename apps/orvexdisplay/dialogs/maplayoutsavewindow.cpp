/*
 * Lets the user type or pick a layout name and deletes layouts from the store on request. The name
 * list is rebuilt from the store on every show, and layoutName() reads whatever text the box holds
 * at that moment. A deletion reaches the store at once, so rejecting the dialog does not bring the
 * layout back.
 */
#include "maplayoutsavewindow.h"
#include "ui_maplayoutsavewindow.h"

#include "maplayout.h"

#include <QMessageBox>

namespace {
const QString kDefaultLayout = QStringLiteral("default");
}

MapLayoutSaveWindow::MapLayoutSaveWindow(MapLayout* layout, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::MapLayoutSaveWindow>()), layout(layout)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->btnDelete, &QPushButton::clicked, this, &MapLayoutSaveWindow::removeLayout);
}

MapLayoutSaveWindow::~MapLayoutSaveWindow() = default;

QString MapLayoutSaveWindow::layoutName() const
{
    return ui->cboMapLayout->currentText();
}

void MapLayoutSaveWindow::showEvent(QShowEvent* event)
{
    ui->cboMapLayout->clear();
    ui->cboMapLayout->addItems(layout->layoutNames());
    const QString current = layout->currentLayout();
    // When the default layout is current, its reserved name is not proposed; the box suggests "New
    // Layout" instead.
    ui->cboMapLayout->setCurrentText(current != kDefaultLayout ? current
                                                               : QStringLiteral("New Layout"));
    QDialog::showEvent(event);
}

void MapLayoutSaveWindow::removeLayout()
{
    const QString name = ui->cboMapLayout->currentText();
    // The comparison is case-sensitive: "Default" is not caught here and goes on to the removal.
    if (name == kDefaultLayout) {
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("\"default\" layout cannot be removed."),
                             QMessageBox::Ok);
        return;
    }
    layout->removeLayout(name);
    // The typed name, not the item under the current index, is what went.
    const int index = ui->cboMapLayout->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 for a typed name that is not in the list, and then there is no entry to
    // take out.
    if (index >= 0)
        ui->cboMapLayout->removeItem(index);
}
