#pragma once

#include "keyedrows.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct SnapshotAlert;
struct SnapshotTrack;

// The country of an aircraft address as the track list shows it.
struct CountryCell
{
    QString isoCode2;
    QString isoCode3;
    QString name;
};
using CountryLookup = std::function<std::optional<CountryCell>(uint address)>;
using FlagIcon = std::function<QIcon(const QString& isoCode2)>;

QStringList trackListTitles();
QStringList alertListTitles();

// Fills the five cells of a track row: NUM and its id once, the country
// whenever the address differs from the one the cell was made for, the
// address with its state colour, the callsign and the squawk every time.
void fillTrackRow(const KeyedRows::Items& items, const SnapshotTrack& track, bool created,
                  const CountryLookup& country, const FlagIcon& flag);
// Fills the five cells of an alert row.
void fillAlertRow(const KeyedRows::Items& items, const SnapshotAlert& alert, bool created);
