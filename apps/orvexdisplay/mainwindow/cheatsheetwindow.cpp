/*
 * Fills the help card's symbol tables with pictures rendered from SVG resources and opens the
 * manual on request. Map symbol rows are tied to resources by position: the row number indexes a
 * fixed code list, and the code becomes part of the file name. The list's order must therefore
 * match the rows of the table in the form.
 */
#include "cheatsheetwindow.h"

#include "ui_cheatsheetwindow.h"

#include "manualopener.h"
#include "symbolicon.h"

#include <QLabel>
#include <QTableWidgetItem>

namespace {

// "default" and "dme" stand alone; every other base comes plain, compulsory,
// flyover and compulsory flyover, in the table's row order.
QStringList mapSymbolCodes()
{
    // This makes 2 + 8 * 4 = 34 codes; row 2 is "wpt" and row 7 "int-compulsory".
    QStringList codes{QStringLiteral("default"), QStringLiteral("dme")};
    for (const char* base : {"wpt", "int", "vfr", "ndb", "vor", "vordme", "tacan", "vortac"})
        for (const char* variant : {"", "-compulsory", "-flyover", "-compulsory-flyover"})
            codes << QLatin1String(base) + QLatin1String(variant);
    return codes;
}

const QStringList& codes()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const QStringList list = mapSymbolCodes();
    return list;
}

QPixmap symbolPixmap(const QString& resource, int side, const QWidget* widget)
{
    // Drawn in the palette's text colour to stand out from the window background, and at the
    // widget's pixel ratio to stay sharp on high-density screens.
    SymbolIcon icon(resource, QSize(side, side), widget->palette().color(QPalette::WindowText));
    return icon.pixmap(widget->devicePixelRatioF());
}

} // namespace

CheatSheetWindow::CheatSheetWindow(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CheatSheetWindow>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->tblShortcuts->resizeRowsToContents();
    ui->tblShortcuts->resizeColumnsToContents();

    ui->tblMapSymbols->setIconSize(QSize(32, 32));
    for (int row = 0; row < mapSymbolCount(); ++row) {
        auto* icon =
            new QTableWidgetItem(QIcon(symbolPixmap(mapSymbolResource(row), 32, this)), QString());
        icon->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item.
        ui->tblMapSymbols->setItem(row, 0, icon);
        // item returns null for a cell that has no item.
        if (QTableWidgetItem* code = ui->tblMapSymbols->item(row, 1))
            code->setTextAlignment(Qt::AlignCenter);
    }
    // Comes after the icons are set, because the contents determine the sizes.
    ui->tblMapSymbols->resizeRowsToContents();
    ui->tblMapSymbols->resizeColumnsToContents();

    const std::pair<QLabel*, const char*> symbols[] = {
        {ui->lblSymbolAircraft, "aircraft"},
        {ui->lblSymbolVehicle, "vehicle"},
        {ui->lblSymbolPsr, "psr"},
        {ui->lblSymbolSsr, "ssr"},
        {ui->lblSymbolModeS, "modes"},
        {ui->lblSymbolPsrSsr, "psr-ssr"},
        {ui->lblSymbolPsrModeS, "psr-modes"},
        {ui->lblSymbolAdsb, "adsb"},
        {ui->lblSymbolMlat, "mlat"},
        {ui->lblSymbolSmr, "smr"},
        {ui->lblSymbolUnknown, "unknown"},
    };
    // "psr" becomes ":/resource/local/symbol-psr.svg".
    for (const auto& [label, name] : symbols)
        label->setPixmap(symbolPixmap(
            QStringLiteral(":/resource/local/symbol-%1.svg").arg(QLatin1String(name)), 16, this));

    ui->tabCategory->setCurrentIndex(0);
    connect(ui->btnManual, &QPushButton::clicked, this, &CheatSheetWindow::showHelp);
}

CheatSheetWindow::~CheatSheetWindow() = default;

QString CheatSheetWindow::mapSymbolResource(int row)
{
    // value returns an empty code for a row outside the list instead of reading past its end.
    return QStringLiteral(":/resource/local/map-%1.svg").arg(codes().value(row));
}

int CheatSheetWindow::mapSymbolCount()
{
    return int(codes().size());
}

void CheatSheetWindow::showHelp()
{
    openProgramHelp(QStringLiteral("orvexdisplay"));
}
