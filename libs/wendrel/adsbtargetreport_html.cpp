// The target report as an HTML page: four tables of the report's values with
// their validity and times.

#include "adsbtargetreport.h"
#include "html_p.h"

#include <cstdio>
#include <initializer_list>

namespace velmara::modes {

using detail::HtmlElement;

namespace {

// The "%f" format gives six digits after the point, so 48.5 becomes "48.500000". A longer text is
// cut to 63 characters plus the terminator instead of running past the buffer.
std::string fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Builds the table with its heading row in place. The rows added later need as many cells as there
// are titles, in the same order; nothing here checks that.
HtmlElement table(std::initializer_list<const char*> titles)
{
    HtmlElement t("table");
    t.addAttribute("border", "1")
        .addAttribute("cellspacing", "0")
        .addAttribute("class", "general_table");
    HtmlElement header("tr");
    for (const char* title : titles)
        header.addChild(HtmlElement("th", title));
    t.addChild(std::move(header));
    return t;
}

// Appends one line of cells to the table. An empty string still becomes a cell, which keeps the
// columns after it under their titles.
void row(HtmlElement& t, std::initializer_list<std::string> cells)
{
    HtmlElement r("tr");
    for (const std::string& cell : cells)
        r.addChild(HtmlElement("td", cell));
    t.addChild(std::move(r));
}

using Time = ADSBTargetReport::Time;

// Sections 1 to 3: an invalid item shows nothing but its label and validity.
void item(HtmlElement& t, const char* label, bool valid, const std::string& value, Time lastUpdate)
{
    // The caller has already formatted the value, valid or not, and it is dropped here. An invalid
    // heading of 0 thus arrives as "0.000000" but leaves an empty cell, so it can't be taken for
    // north.
    row(t, {label, ADSBTargetReport::boolToString(valid), valid ? value : "",
            valid ? ADSBTargetReport::timeToString(lastUpdate) : ""});
}

// The five-column form, picked by the second time argument. Both times have the same type, so the
// compiler won't notice if they are swapped; the order must follow the titles, change before
// update.
void item(HtmlElement& t, const char* label, bool valid, const std::string& value, Time lastChange,
          Time lastUpdate)
{
    row(t, {label, ADSBTargetReport::boolToString(valid), valid ? value : "",
            valid ? ADSBTargetReport::timeToString(lastChange) : "",
            valid ? ADSBTargetReport::timeToString(lastUpdate) : ""});
}

// Section 4: the times are shown whatever the validity.
void quality(HtmlElement& t, const char* label, bool valid, const std::string& value,
             const std::string& lastChange, Time lastUpdate)
{
    // The change time comes as finished text rather than as a Time, which lets the supplement rows
    // pass an empty string for it.
    row(t, {label, ADSBTargetReport::boolToString(valid), valid ? value : "", lastChange,
            ADSBTargetReport::timeToString(lastUpdate)});
}

// A version known to be unknown reads UNKNOWN, while a value outside the listed ones gives an
// empty cell.
std::string mopsText(MOPSVersion version)
{
    switch (version) {
    case MOPSVersion0:
        return "MOPS V0";
    case MOPSVersion1:
        return "MOPS V1";
    case MOPSVersion2:
        return "MOPS V2";
    case MOPSVersionUnknown:
        return "UNKNOWN";
    default:
        return "";
    }
}

} // namespace

// Builds the whole page as a tree of elements in memory and turns it into text in the last step.
// The style sheet is the caller's and goes into the head as it is given.
std::string ADSBTargetReport::toHtml(const std::string& css) const
{
    detail::HtmlDocument page("ADS-B Target Report");
    page.root().addAttribute("lang", "en");
    HtmlElement style("style", css);
    style.addAttribute("type", "text/css");
    // HTML doesn't decode character references inside a style element, so an escaped ">" or quote
    // would reach the CSS parser as literal text and break the rule it stands in.
    style.setRawText(true);
    page.head().addChild(std::move(style));

    // This refers into the page, so the page has to outlive each use of it, the section lambda
    // included.
    HtmlElement& body = page.body();
    body.addChild(HtmlElement("h1", "ADS-B Target Report"));
    HtmlElement br("br");
    // In HTML a br has no content and no end tag.
    br.setVoidElement(true);
    body.addChild(br);
    // Adds heading, break and table in page order. The table is moved in, so its rows must be
    // complete before the call; br is not moved, because each further section uses it again.
    const auto section = [&](const char* heading, HtmlElement&& t) {
        body.addChild(HtmlElement("h2", heading));
        body.addChild(br);
        body.addChild(std::move(t));
    };

    HtmlElement identification = table({"Item", "Valid", "Value", "Last Update"});
    // This row bypasses item(): number and time are shown even when the report as a whole is not
    // valid.
    row(identification, {"Track Number", boolToString(valid()), std::to_string(_trackId),
                         timeToString(_lastUpdate)});
    // Here the address is hidden when invalid, but the time stays, since it belongs to the report
    // and not to the address.
    row(identification, {"ICAO Address", boolToString(_icaoAddressValid),
                         _icaoAddressValid ? icaoAddressString() : "", timeToString(_lastUpdate)});
    section("Identification", std::move(identification));

    HtmlElement statics = table({"Item", "Valid", "Value", "Last Change", "Last Update"});
    item(statics, "Callsign", _callsignValid, _callsign, _callsignLastChange, _callsignLastUpdate);
    // There is no change time to show for the squawk; the empty fourth cell keeps the update time
    // in the fifth column.
    row(statics, {"Squawk", boolToString(_squawkValid), _squawkValid ? squawkString() : "", "",
                  _squawkValid ? timeToString(_squawkLastUpdate) : ""});
    item(statics, "Emitter Category", _emitterCategoryValid, std::to_string(_emitterCategory),
         _emitterCategoryLastChange, _emitterCategoryLastUpdate);
    item(statics, "Ground Status", _groundStatusValid, _groundStatus ? "GND" : "AIR",
         _groundStatusLastChange, _groundStatusLastUpdate);
    item(statics, "SPI", _spiStatusValid, _spiStatus ? "SPI" : "NO SPI", _spiStatusLastChange,
         _spiStatusLastUpdate);
    item(statics, "Alert Status", _alertStatusValid, _alertStatus ? "ALERT" : "NO ALERT",
         _alertStatusLastChange, _alertStatusLastUpdate);
    // Version and certainty share one pair of times, formatted once for both rows.
    const std::string mopsChange = timeToString(_mopsVersionLastChange);
    const std::string mopsUpdate = timeToString(_mopsVersionLastUpdate);
    // The validity is a fixed TRUE because a missing version is told by the value itself, as
    // UNKNOWN.
    row(statics, {"MOPS Version", "TRUE", mopsText(_mopsVersion), mopsChange, mopsUpdate});
    row(statics, {"MOPS Certainty ", "TRUE", _mopsVersionConfirmed ? "CONFIRMED" : "ASSUMED",
                  mopsChange, mopsUpdate});
    section("Static", std::move(statics));

    HtmlElement tactical = table({"Item", "Valid", "Value", "Last Update"});
    // Position, latitude and longitude hang on one validity flag and one time, so the three rows
    // fill and empty together.
    item(tactical, "Position", _positionValid, positionString(), _positionLastUpdate);
    item(tactical, "Latitude", _positionValid, fixed(_latitude), _positionLastUpdate);
    item(tactical, "Longitude", _positionValid, fixed(_longitude), _positionLastUpdate);
    item(tactical, "Braometric Altitude", _altitudeBaroValid, std::to_string(_altitudeBaro),
         _altitudeBaroLastUpdate);
    item(tactical, "Ground Speed", _groundSpeedValid, fixed(_groundSpeed), _groundSpeedLastUpdate);
    item(tactical, "Heading", _headingValid, fixed(_heading), _headingLastUpdate);
    item(tactical, "Barometric Vertical Rate", _verticalRateBaroValid,
         std::to_string(_verticalRateBaro), _verticalRateBaroLastUpdate);
    item(tactical, "Signal Amplitude", _signalAmplitudeValid, std::to_string(_signalAmplitude),
         _signalAmplitudeLastUpdate);
    section("Tectical", std::move(tactical));

    HtmlElement q = table({"Item", "Valid", "Value", "Last Change", "Last Update"});
    quality(q, "NUCp", _nucpValid, std::to_string(_nucp), timeToString(_nucpLastChange),
            _nucpLastUpdate);
    quality(q, "NUCr", _nucrValid, std::to_string(_nucr), timeToString(_nucrLastChange),
            _nucrLastUpdate);
    quality(q, "NIC", _nicValid, std::to_string(_nic), timeToString(_nicLastChange),
            _nicLastUpdate);
    // The supplements are single bits, shown as 1 or 0. Their Last Change cell stays empty, unlike
    // that of the numeric indicators around them.
    quality(q, "NICsuppA", _nicSuppAValid, _nicSuppA ? "1" : "0", "", _nicSuppALastUpdate);
    quality(q, "NICsuppB", _nicSuppBValid, _nicSuppB ? "1" : "0", "", _nicSuppBLastUpdate);
    quality(q, "NICsuppC", _nicSuppCValid, _nicSuppC ? "1" : "0", "", _nicSuppCLastUpdate);
    quality(q, "PIC", _picValid, std::to_string(_pic), timeToString(_picLastChange),
            _picLastUpdate);
    quality(q, "NACp", _nacpValid, std::to_string(_nacp), timeToString(_nacpLastChange),
            _nacpLastUpdate);
    quality(q, "SIL", _silValid, std::to_string(_sil), timeToString(_silLastChange),
            _silLastUpdate);
    section("Quality Indicators", std::move(q));

    return page.toString();
}

} // namespace velmara::modes
