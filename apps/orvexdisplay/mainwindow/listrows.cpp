#include "listrows.h"

#include "alerts.h"
#include "snapshot.h"

#include <QBrush>
#include <QCoreApplication>
#include <QStandardItem>

namespace {
constexpr int addressRole = Qt::UserRole + 1; // the address the CTRY cell was made for

void centre(QStandardItem* item)
{
    item->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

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

void fillCountry(QStandardItem* cell, uint address, const CountryLookup& country, const FlagIcon& flag)
{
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
    items[2]->setText(track.icaoAddressText);
    if (created)
        items[2]->setBackground(QBrush(Qt::green));
    else
        items[2]->setBackground(track.coasting ? QBrush(Qt::yellow) : QBrush(Qt::transparent));
    items[3]->setText(track.callsign);
    items[4]->setText(track.mode3AText);
}

void fillAlertRow(const KeyedRows::Items& items, const SnapshotAlert& alert, bool created)
{
    if (created)
        makeRow(items, alert.id, 5);
    items[1]->setText(Alert::typeName(alert.type).toUpper());
    items[2]->setText(alert.statusText.toUpper());
    switch (alert.status) {
    case Alert::Active: items[2]->setBackground(QBrush(Qt::red)); break;
    case Alert::End: items[2]->setBackground(QBrush(Qt::lightGray)); break;
    case Alert::Terminated: items[2]->setBackground(QBrush(Qt::darkGray)); break;
    default: items[2]->setBackground(QBrush(Qt::transparent)); break;
    }
    items[3]->setText(alert.track1Text);
    items[4]->setText(alert.track2Text);
}
