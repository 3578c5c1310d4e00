/*
 * Builds one row per colour scheme, a radio button beside a strip of its colours, and returns the
 * colours of the checked row. The button ids are indexes into the scheme list, which ties the
 * selection to its data.
 */
#include "weathercolorschemewindow.h"
#include "ui_weathercolorschemewindow.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

namespace {
constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 16;

QPixmap swatch(const QList<QColor>& colors)
{
    // Three colours give a strip of 72 by 16 pixels. A new pixmap has undefined content, but the
    // rectangles below cover its full width.
    QPixmap pixmap(int(colors.size()) * kSwatchWidth, kSwatchHeight);
    QPainter painter(&pixmap);
    for (int j = 0; j < colors.size(); ++j)
        painter.fillRect(kSwatchWidth * j, 0, kSwatchWidth, kSwatchHeight, colors[j]);
    return pixmap;
}
} // namespace

WeatherColorSchemeWindow::WeatherColorSchemeWindow(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::WeatherColorSchemeWindow>()),
      group(new QButtonGroup(this)), schemes(weatherColorSchemes())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (int i = 0; i < schemes.size(); ++i) {
        auto* button = new QRadioButton(schemes[i].name, this);
        group->addButton(button, i);
        // The first scheme starts out selected.
        button->setChecked(i == 0);
        auto* label = new QLabel(this);
        label->setPixmap(swatch(schemes[i].colors));
        ui->layoutSchemes->addRow(button, label);
    }
}

WeatherColorSchemeWindow::~WeatherColorSchemeWindow() = default;

QList<QColor> WeatherColorSchemeWindow::selectedColors() const
{
    const int id = group->checkedId();
    // checkedId is -1 when no button is checked, as with an empty scheme list.
    if (id < 0 || id >= schemes.size())
        return {};
    return schemes[id].colors;
}
