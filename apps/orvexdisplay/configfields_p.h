#pragma once

// The table of the settings record's fields: one row per INI key, in the
// record's declaration order. Saving, loading and the tests walk it, so a
// field cannot be stored without being read back.

#include "config.h"

#include <variant>

namespace ConfigFields {

using Member =
    std::variant<bool Config::*, int Config::*, uint Config::*, quint16 Config::*, quint8 Config::*,
                 double Config::*, QString Config::*, QColor Config::*, QList<QColor> Config::*,
                 QGeoCoordinate Config::*, QHostAddress Config::*, QNetworkInterface Config::*,
                 QFileInfo Config::*, velmara::modes::ModeSEncapsulation::Format Config::*,
                 SensorInfo::Type Config::*, TileProvider::Service Config::*>;

// How a field is stored or checked beyond its type.
enum class Rule
{
    None,
    Secret,         // protected, never in clear
    CompactText,    // coordinate in the compact style
    HundredthsText, // coordinate in the hundredths style
    BingImagery,    // int stored as the provider's identifier text
    GoogleLayer,
    TiandituLayer,
    FaaChart,
    EnumBelow,   // unsigned; hi or more becomes 0
    Port,        // 1 to 65535
    Range,       // lo to hi, else kept
    Clamp,       // clamped to lo to hi
    NotNegative, // a negative value becomes 0
    VectorWidth, // azimuth step to 3 degrees
    SymbolSize,  // 24, 32 or 48, else 32
    Opaque,      // colour made opaque
};

struct Field
{
    const char* key;
    Member member;
    Rule rule = Rule::None;
    double lo = 0;
    double hi = 0;
};

// Every field, in declaration order; the weather colour list is one row
// standing for its numbered keys.
const QList<Field>& fields();

// The key of weather colour entry i.
QString weatherColorKey(qsizetype index);

} // namespace ConfigFields
