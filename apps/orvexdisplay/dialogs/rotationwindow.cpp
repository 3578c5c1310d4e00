/*
 * Turns the map view by the angle in the spin box when an Apply button is clicked, and lets the
 * accepted and rejected signals close the window.
 */
#include "rotationwindow.h"
#include "ui_rotationwindow.h"

#include "geowidget.h"

RotationWindow::RotationWindow(GeoWidget* canvas, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::RotationWindow>()), canvas(canvas)
{
    ui->setupUi(this);
    connect(ui->btnBox, &QDialogButtonBox::clicked, this, &RotationWindow::applyRotation);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RotationWindow::~RotationWindow() = default;

void RotationWindow::applyRotation(QAbstractButton* btn)
{
    // clicked fires for the accept and reject buttons too, and those must not rotate the view.
    if (ui->btnBox->buttonRole(btn) != QDialogButtonBox::ApplyRole)
        return;
    if (canvas)
        canvas->rotate(ui->spnRotation->value());
}
