/*
 * Turns snapshot tracks and alerts into the cells of the two lists. The caller passes a row's five
 * items, and `created` says whether the fixed cells still need setting up. Later refreshes go
 * through setters that compare first, so an unchanged row emits no model signal. The country cell
 * remembers the address it was made for, which spares the lookup while the address stays the same.
 */
#include "listrows.h"

#include "alerts.h"
#include "snapshot.h"

#include <QBrush>
#include <QCoreApplication>
#include <QStandardItem>

namespace {
constexpr int addressRole = Qt::UserRole + 1; // the address the CTRY cell was made for

// Only a real change reaches the model: every set emits a change signal,
// which thousands of unchanged rows a second would pay for.
void setText(QStandardItem* item, const QString& text)
{
    // An unset cell sorts apart from an empty text: set it once anyway.
    const QVariant shown = item->data(Qt::DisplayRole);
    if (!shown.isValid() || shown.toString() != text)
        item->setText(text);
}

void setBackground(QStandardItem* item, const QBrush& brush)
{
    if (item->background() != brush)
        item->setBackground(brush);
}

void centre(QStandardItem* item)
{
    item->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

// The number is padded with zeros, so text sorting follows the numeric order: 42 with four digits
// shows as 0042. The plain id goes into UserRole, where the selection handler of the track list
// reads it back.
void makeRow(const KeyedRows::Items& items, int id, int digits)
{
    for (QStandardItem* item : items)
        centre(item);
    items[0]->setText(QStringLiteral("%1").arg(id, digits, 10, QLatin1Char('0')));
    items[0]->setData(uint(id), Qt::UserRole);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

void fillCountry(QStandardItem* cell, uint address, const CountryLookup& country,
                 const FlagIcon& flag)
{
    // Stored before the lookup, so an address without a country is remembered too and is not
    // looked up on each refresh.
    cell->setData(address, addressRole);
    const std::optional<CountryCell> found = country ? country(address) : std::nullopt;
    if (!found) {
        cell->setData(QVariant(), Qt::DecorationRole);
        cell->setText(QString());
        cell->setToolTip(QString());
        return;
    }
    cell->setIcon(flag ? flag(found->isoCode2) : QIcon());
    cell->setText(found->isoCode3);
    cell->setToolTip(found->name);
}
} // namespace

QStringList trackListTitles()
{
    return {tr("NUM"), tr("CTRY"), tr("ADDRESS"), tr("CALLSIGN"), tr("SQUAWK")};
}

QStringList alertListTitles()
{
    return {tr("NUM"), tr("TYPE"), tr("STATE"), tr("TRK1"), tr("TRK2/OBJ")};
}

void fillTrackRow(const KeyedRows::Items& items, const SnapshotTrack& track, bool created,
                  const CountryLookup& country, const FlagIcon& flag)
{
    if (created)
        makeRow(items, track.id, 4);
    // A late address or a reused number must not keep an earlier country.
    const QVariant shownFor = items[1]->data(addressRole);
    if (created || !shownFor.isValid() || shownFor.toUInt() != track.icaoAddress)
        fillCountry(items[1], track.icaoAddress, country, flag);
    setText(items[2], track.icaoAddressText);
    // A new row is green until its next refresh, even when it is coasting; after that it is yellow
    // while coasting and transparent otherwise.
    if (created)
        items[2]->setBackground(QBrush(Qt::green));
    else
        setBackground(items[2], track.coasting ? QBrush(Qt::yellow) : QBrush(Qt::transparent));
    setText(items[3], track.callsign);
    setText(items[4], track.mode3AText);
}

void fillAlertRow(const KeyedRows::Items& items, const SnapshotAlert& alert, bool created)
{
    if (created)
        makeRow(items, alert.id, 5);
    setText(items[1], Alert::typeName(alert.type).toUpper());
    setText(items[2], alert.statusText.toUpper());
    switch (alert.status) {
    case Alert::Active:
        setBackground(items[2], QBrush(Qt::red));
        break;
    case Alert::End:
        setBackground(items[2], QBrush(Qt::lightGray));
        break;
    case Alert::Terminated:
        setBackground(items[2], QBrush(Qt::darkGray));
        break;
    default:
        setBackground(items[2], QBrush(Qt::transparent));
        break;
    }
    setText(items[3], alert.track1Text);
    setText(items[4], alert.track2Text);
}
