/*
 * Fills a table of static maps once, in the constructor, turning the display's list round so that
 * its last entry becomes the first row. Each row's checkbox is wired straight to its map's
 * visibility setter, so a click acts at once without waiting for the button box. Nothing refills
 * the table later, so it keeps the set of maps that existed when the window was built.
 */
#include "mapwindow.h"
#include "ui_mapwindow.h"

#include "geomapdisplay.h"
#include "geostaticmap.h"

#include <QCheckBox>
#include <QHeaderView>

#include <limits>

namespace {
QTableWidgetItem* centredItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

MapWindow::MapWindow(GeoWidget* canvas, GeoMapDisplay* display, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::MapWindow>()), canvas(canvas),
      display(display)
{
    ui->setupUi(this);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QTableWidget* table = ui->tblMapList;
    table->setColumnCount(8);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Default"),
                                      QStringLiteral("Priority"), QStringLiteral("Min"),
                                      QStringLiteral("Max"), QStringLiteral("Version"),
                                      QStringLiteral("Author"), QStringLiteral("Description")});
    // Without a display the list is empty and the table shows only its headers.
    const QList<QSharedPointer<GeoStaticMap>> maps =
        display ? display->staticMaps() : QList<QSharedPointer<GeoStaticMap>>();
    // Rows are filled by index; sorting while filling would move them.
    table->setSortingEnabled(false);
    table->setRowCount(int(maps.size()));
    // With three maps, row 0 reads maps[2] and row 2 reads maps[0].
    for (int row = 0; row < maps.size(); ++row) {
        // The map drawn on top (highest priority) comes first.
        const QSharedPointer<GeoStaticMap>& map = maps[maps.size() - 1 - row];
        auto* box = new QCheckBox(map->title(), this);
        box->setChecked(map->isVisible());
        // Connected after setChecked, so setting the initial state does not call back into the
        // map.
        connect(box, &QCheckBox::toggled, map.data(), &GeoStaticMap::setVisibility);
        table->setCellWidget(row, 0, box);
        // Written once: this column keeps the visibility from when the window was built, while the
        // checkbox goes on changing.
        table->setItem(
            row, 1, centredItem(map->isVisible() ? QStringLiteral("YES") : QStringLiteral("---")));
        // Table items sort as text, so the priority is padded to three digits: 7 becomes "007" and
        // sorts before "012", where a bare "7" would come after "12".
        table->setItem(
            row, 2,
            centredItem(QStringLiteral("%1").arg(map->priority(), 3, 10, QLatin1Char('0'))));
        table->setItem(row, 3, centredItem(QString::number(map->minZoom())));
        // The largest quint32 stands for no upper zoom limit and is shown as infinity.
        table->setItem(row, 4,
                       centredItem(map->maxZoom() == std::numeric_limits<quint32>::max()
                                       ? QStringLiteral("∞")
                                       : QString::number(map->maxZoom())));
        table->setItem(row, 5, centredItem(map->version()));
        table->setItem(row, 6, centredItem(map->author()));
        table->setItem(row, 7, new QTableWidgetItem(map->description()));
    }
    // Switching sorting on sorts at once by the column the indicator marks. Section -1 marks none,
    // so the topmost-first order survives until the user clicks a header.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

MapWindow::~MapWindow() = default;
