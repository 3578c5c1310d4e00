/*
 * Fills, loads and reads back the display page of the settings dialog. initDisplay builds the
 * lists and has to run before setDisplay, which looks the stored values up in them; getDisplay
 * then writes the widgets back into a Config. Style and language travel as item data, while the
 * time zone name is free text. setDisplay leaves absentStoredStyle and styleInUseIndex for
 * getDisplay, so that a stored style this machine lacks survives while another one is shown.
 */
#include "configwindow.h"

#include "coordinatetext.h"
#include "inputvalidators.h"
#include "ui_configwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTimeZone>

namespace {

struct Language
{
    const char* name;
    const char* code;
};

// Names of the languages in English, whatever language the program runs in.
constexpr Language languages[] = {
    {"English", "en"}, {"Simplified Chinese", "zh_CN"}, {"Indonesian", "id"}};

} // namespace

void ConfigWindow::initDisplay()
{
    ui->edtDisplayCenterCoordinate->setValidator(dmsCoordinateValidator());

    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // One zone under several spellings, such as its id and its abbreviation. Those made from now
    // follow daylight saving time, so the list can differ between summer and winter.
    const QString candidates[] = {
        QString::fromLatin1(zone.id()),
        zone.abbreviation(now),
        zone.displayName(now, QTimeZone::ShortName, locale),
        zone.displayName(now, QTimeZone::LongName, locale),
        zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName, locale),
        zone.displayName(now, QTimeZone::OffsetName, locale),
    };
    for (const QString& name : candidates) {
        // Spellings often coincide, and the box is not cleared first, so a name already listed is
        // skipped. The match is case-sensitive: names that differ in case both stay.
        if (!name.isEmpty() && ui->cboDisplayLocalTimeZoneName->findText(
                                   name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            ui->cboDisplayLocalTimeZoneName->addItem(name);
    }

    ui->cboDisplayStyle->clear();
    for (const QString& style : QStyleFactory::keys())
        ui->cboDisplayStyle->addItem(style, style);
    ui->cboDisplayStyle->setCurrentIndex(0);

    ui->cboDisplayLanguage->clear();
    for (const Language& language : languages)
        ui->cboDisplayLanguage->addItem(QLatin1String(language.name), QLatin1String(language.code));
    ui->cboDisplayLanguage->setCurrentIndex(0);
}

void ConfigWindow::setDisplay(const Config& config)
{
    ui->edtDisplayCenterCoordinate->setText(
        formatCoordinate(config.displayCenterCoordinate, CoordinateTextStyle::DmsCompact));
    ui->cboDisplayLocalTimeZoneName->setEditText(config.displayLocalTimeZoneName);
    int style = ui->cboDisplayStyle->findData(config.displayStyle, Qt::UserRole,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Drops what an earlier call left, or getDisplay could return an outdated style name.
    absentStoredStyle.clear();
    styleInUseIndex = -1;
    if (style < 0) {
        // The stored default names a Windows style: show the one the program runs with.
        style = ui->cboDisplayStyle->findData(QApplication::style()->name(), Qt::UserRole,
                                              Qt::MatchFixedString);
        absentStoredStyle = config.displayStyle;
        // If "windowsvista" is stored and Fusion at index 0 is in use, the box shows Fusion, and
        // getDisplay returns "windowsvista" as long as index 0 is selected.
        styleInUseIndex = style;
    }
    ui->cboDisplayStyle->setCurrentIndex(style);
    ui->cboDisplayLanguage->setCurrentIndex(ui->cboDisplayLanguage->findData(
        config.displayLanguage, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->chkDisplayToolbarText->setChecked(config.displayToolbarText);
}

void ConfigWindow::getDisplay(Config& config) const
{
    // The validator takes lower-case hemisphere letters; the reader wants upper case.
    config.displayCenterCoordinate =
        parseCoordinateAnyStyle(ui->edtDisplayCenterCoordinate->text().toUpper());
    config.displayLocalTimeZoneName = ui->cboDisplayLocalTimeZoneName->currentText();
    const int style = ui->cboDisplayStyle->currentIndex();
    config.displayStyle = style >= 0 && style == styleInUseIndex
                              ? absentStoredStyle
                              : ui->cboDisplayStyle->currentData().toString();
    config.displayLanguage = ui->cboDisplayLanguage->currentData().toString();
    config.displayToolbarText = ui->chkDisplayToolbarText->isChecked();
}
