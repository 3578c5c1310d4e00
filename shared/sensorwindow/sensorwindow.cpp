/*
 * Dialog for entering or editing one sensor. setSensor spreads a record over the widgets and
 * sensor() builds a new record from them, each with a common part followed by a branch per sensor
 * type. The chosen type selects the page of type-specific fields and, with the radar boxes and the
 * year, decides whether OK is enabled. Loading a record goes through the same widget signals as
 * typing, so the slots keep dependent fields in step in both cases. ADS-B versions without a box
 * are set aside on loading and added again on saving.
 */
#include "sensorwindow.h"

#include "coordinatetext.h"
#include "inputvalidators.h"
#include "ui_sensorwindow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

struct TypeItem
{
    SensorInfo::Type type;
    // Resource path as plain characters, which lets the table be constexpr; the constructor turns
    // it into a QString.
    const char* icon;
};

// Sets the order of the entries in the type box. Each entry carries its type as item data, and
// that number is also the page index in stkType, so the pages must follow the enum values, not
// this order.
constexpr TypeItem typeItems[] = {
    {SensorInfo::Unknown, ":/resource/local/sensor-unknown.svg"},
    {SensorInfo::Radar, ":/resource/local/sensor-radar.svg"},
    {SensorInfo::Adsb, ":/resource/local/sensor-adsb.svg"},
    {SensorInfo::Mlat, ":/resource/local/sensor-mlat.svg"},
    {SensorInfo::Sdps, ":/resource/local/sensor-sdps.svg"},
    {SensorInfo::Smr, ":/resource/local/sensor-smr.svg"},
};

// The version boxes with the texts the record keeps, in the order in which the
// record lists them.
QList<std::pair<QCheckBox*, QString>> versionBoxes(const Ui::SensorWindow& ui)
{
    // Loading and saving both walk this list, so a version added here is handled in both. The
    // texts are compared exactly: "1" would not tick the box for "1.0".
    return {{ui.chkAdsbVersion023, QStringLiteral("0.23")},
            {ui.chkAdsbVersion026, QStringLiteral("0.26")},
            {ui.chkAdsbVersion10, QStringLiteral("1.0")},
            {ui.chkAdsbVersion21, QStringLiteral("2.1")},
            {ui.chkAdsbVersion22, QStringLiteral("2.2")}};
}

} // namespace

SensorWindow::SensorWindow(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SensorWindow>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Filled before the signals are connected, so no slot runs on a half-filled box. The first
    // page and the OK button are set by hand at the end for the same reason.
    ui->cboType->clear();
    for (const TypeItem& item : typeItems)
        ui->cboType->addItem(QIcon(QString::fromLatin1(item.icon)),
                             SensorInfo::typeDisplayName(item.type), int(item.type));

    ui->edtLocation->setValidator(dmsCoordinateHundredthsValidator());
    ui->edtCommissionYear->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{4}")), this));

    connect(ui->cboType, &QComboBox::currentIndexChanged, this, &SensorWindow::changeTypePage);
    connect(ui->cboManufacturer, &QComboBox::currentTextChanged, this,
            &SensorWindow::onManufacturerChanged);
    connect(ui->spnSac, &QSpinBox::valueChanged, this, &SensorWindow::updateSacSicHex);
    connect(ui->spnSic, &QSpinBox::valueChanged, this, &SensorWindow::updateSacSicHex);
    connect(ui->chkPsr, &QCheckBox::toggled, this, &SensorWindow::onChkPsrToggled);
    connect(ui->chkModeS, &QCheckBox::toggled, this, &SensorWindow::onChkModeSToggled);
    connect(ui->chkSsr, &QCheckBox::toggled, this, &SensorWindow::onChkSsrToggled);
    // A year of one to three digits is unfinished, not a year: OK waits for four.
    connect(ui->edtCommissionYear, &QLineEdit::textChanged, this, &SensorWindow::updateOkButton);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // toggled fires only on a change, so the state that goes with unticked boxes has to be set
    // here.
    ui->spnCoveragePsr->setEnabled(false);
    ui->spnCoverageSsr->setEnabled(false);
    ui->stkType->setCurrentIndex(ui->cboType->currentData().toInt());
    updateOkButton();
    updateSacSicHex();
}

SensorWindow::~SensorWindow() = default;

SensorInfo::Type SensorWindow::chosenType() const
{
    return SensorInfo::typeFromInt(ui->cboType->currentData().toInt());
}

void SensorWindow::updateOkButton()
{
    const SensorInfo::Type type = chosenType();
    bool ok = type != SensorInfo::Unknown;
    // A radar needs at least one of PSR and SSR. Mode S needs no check of its own, as ticking it
    // ticks SSR.
    if (type == SensorInfo::Radar)
        ok = ok && (ui->chkPsr->isChecked() || ui->chkSsr->isChecked());
    // Empty stands for an unknown year and is accepted: "" and "1998" allow OK, "199" does not.
    const qsizetype yearDigits = ui->edtCommissionYear->text().trimmed().size();
    ok = ok && (yearDigits == 0 || yearDigits == 4);
    ui->btnBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void SensorWindow::changeTypePage(int index)
{
    // With no entry selected the item data is invalid and converts to 0, which shows the first
    // page.
    ui->stkType->setCurrentIndex(ui->cboType->itemData(index).toInt());
    updateOkButton();
}

void SensorWindow::onManufacturerChanged(const QString& manufacturer)
{
    // Refilling the list changes the current text, so the model is remembered and put back. An
    // editable box takes it even if the new list lacks it; otherwise it needs a matching entry. A
    // manufacturer outside the catalogue leaves the list empty.
    const QString model = ui->cboModel->currentText();
    ui->cboModel->clear();
    const auto found = m_catalogue.constFind(manufacturer);
    if (found != m_catalogue.constEnd())
        ui->cboModel->addItems(*found);
    ui->cboModel->setCurrentText(model);
}

void SensorWindow::onChkPsrToggled(bool checked)
{
    ui->spnCoveragePsr->setEnabled(checked);
    updateOkButton();
}

void SensorWindow::onChkModeSToggled(bool checked)
{
    // A Mode S radar is always secondary.
    if (checked)
        ui->chkSsr->setChecked(true);
}

void SensorWindow::onChkSsrToggled(bool checked)
{
    ui->spnCoverageSsr->setEnabled(checked);
    // Together with onChkModeSToggled this keeps Mode S from staying ticked without SSR. The two
    // slots cannot chase each other: each sets the other box in one direction only, and setChecked
    // emits nothing when the state stays the same.
    if (!checked)
        ui->chkModeS->setChecked(false);
    updateOkButton();
}

void SensorWindow::updateSacSicHex()
{
    // Pads to two digits, so SAC 5 and SIC 171 show as "0x05 / 0xAB". Only the digits are put in
    // upper case; the "0x" is added afterwards and keeps its small x.
    const auto hex = [](int v) {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    };
    ui->lblSacSicHex->setText(
        QStringLiteral("0x%1 / 0x%2").arg(hex(ui->spnSac->value()), hex(ui->spnSic->value())));
}

void SensorWindow::setManufacturerModels(const QMap<QString, QStringList>& catalogue)
{
    // Must be stored before the box is touched: clear and addItems change the current text, which
    // runs onManufacturerChanged, and that reads m_catalogue.
    m_catalogue = catalogue;
    const QString manufacturer = ui->cboManufacturer->currentText();
    ui->cboManufacturer->clear();
    ui->cboManufacturer->addItems(m_catalogue.keys());
    // Adding to an empty box selects its first entry, so the earlier manufacturer is put back
    // last.
    ui->cboManufacturer->setCurrentText(manufacturer);
}

void SensorWindow::setSensor(const SensorInfoPtr& sensor)
{
    // A null sensor leaves all fields as they were.
    if (!sensor)
        return;
    ui->edtName->setText(sensor->name());
    ui->txtDescription->setPlainText(sensor->description());
    ui->cboType->setCurrentIndex(ui->cboType->findData(int(sensor->type())));
    // Manufacturer before model: changing the manufacturer refills the model list and puts back
    // the old model text, which the next line then replaces.
    ui->cboManufacturer->setCurrentText(sensor->manufacturer());
    ui->cboModel->setCurrentText(sensor->model());
    // Year 0 means unknown and is shown as an empty field; sensor() turns an empty field back into
    // 0.
    ui->edtCommissionYear->setText(
        sensor->commissionYear() ? QString::number(sensor->commissionYear()) : QString());
    ui->spnSac->setValue(sensor->sac());
    ui->spnSic->setValue(sensor->sic());
    ui->edtLocation->setText(
        formatCoordinate(sensor->location(), CoordinateTextStyle::DmsHundredths));

    // Otherwise the versions set aside for a sensor loaded earlier would be saved with this one.
    m_otherAdsbVersions.clear();
    if (const auto* radar = qobject_cast<const RadarSensorInfo*>(sensor.get())) {
        ui->spnAntennaAltitude->setValue(radar->antennaAltitude());
        ui->spnRotationPeriod->setValue(radar->rotationPeriod());
        ui->chkPsr->setChecked(radar->isPrimary());
        ui->chkSsr->setChecked(radar->isSecondary());
        // Set after SSR so that Mode S wins: a record with Mode S but no SSR ends with both boxes
        // ticked.
        ui->chkModeS->setChecked(radar->isModeS());
        // Limited while still unsigned, as a value beyond the int range could turn negative in the
        // cast: 4294967295 becomes 300, not -1.
        ui->spnCoveragePsr->setValue(int(qMin(radar->psrCoverage(), 300u)));
        ui->spnCoverageSsr->setValue(int(qMin(radar->ssrCoverage(), 300u)));
    } else if (const auto* adsb = qobject_cast<const AdsbSensorInfo*>(sensor.get())) {
        ui->spnCoverageAdsb->setValue(int(qMin(adsb->coverage(), 512u)));
        ui->spnUpdateIntervalAdsb->setValue(adsb->updateInterval());
        const QStringList versions = adsb->versions();
        QStringList offered;
        for (const auto& [box, version] : versionBoxes(*ui)) {
            box->setChecked(versions.contains(version));
            offered.append(version);
        }
        // Keeps versions that have no box, once each and in their order. From "1.0", "3.0", "3.0"
        // the box for 1.0 is ticked and a single "3.0" is set aside.
        for (const QString& version : versions) {
            if (!offered.contains(version) && !m_otherAdsbVersions.contains(version))
                m_otherAdsbVersions.append(version);
        }
    } else if (const auto* mlat = qobject_cast<const MlatSensorInfo*>(sensor.get())) {
        ui->spnCoverageMlat->setValue(int(qMin(mlat->coverage(), 512u)));
    } else if (const auto* sdps = qobject_cast<const SdpsSensorInfo*>(sensor.get())) {
        ui->spnCoverageSdps->setValue(int(qMin(sdps->coverage(), 512u)));
        ui->spnUpdateIntervalSdps->setValue(sdps->updateInterval());
    } else if (const auto* smr = qobject_cast<const SmrSensorInfo*>(sensor.get())) {
        ui->spnSmrAntennaAltitude->setValue(smr->antennaAltitude());
        ui->spnSmrRotationPeriod->setValue(smr->rotationPeriod());
        ui->spnCoverageSmr->setValue(smr->coverage());
        ui->spnSmrAcp->setValue(smr->acp());
    }
}

void SensorWindow::clearName()
{
    ui->edtName->clear();
    ui->edtName->setFocus();
}

SensorInfoPtr SensorWindow::sensor() const
{
    // A new object on each call; the one given to setSensor is not changed. The result is null
    // when create returns nothing for the chosen type, so callers must check it.
    const SensorInfoPtr sensor(SensorInfo::create(chosenType()));
    if (!sensor)
        return sensor;
    sensor->setName(ui->edtName->text().trimmed());
    sensor->setDescription(ui->txtDescription->toPlainText().trimmed());
    sensor->setManufacturer(ui->cboManufacturer->currentText().trimmed());
    sensor->setModel(ui->cboModel->currentText().trimmed());
    bool isNumber = false;
    // The conversion fails on an empty field, which gives year 0. The validator allows four digits
    // at most, so the largest year, 9999, fits in quint16.
    const uint year = ui->edtCommissionYear->text().trimmed().toUInt(&isNumber);
    sensor->setCommissionYear(isNumber ? quint16(year) : 0);
    sensor->setSacSic(quint8(ui->spnSac->value()), quint8(ui->spnSic->value()));
    // Letters typed in lower case reach the parser as capitals.
    sensor->setLocation(
        parseCoordinate(ui->edtLocation->text().toUpper(), CoordinateTextStyle::DmsHundredths));

    // These branches mirror the ones in setSensor; a field added to one needs its counterpart in
    // the other.
    if (auto* radar = qobject_cast<RadarSensorInfo*>(sensor.get())) {
        radar->setAntennaAltitude(ui->spnAntennaAltitude->value());
        radar->setRotationPeriod(ui->spnRotationPeriod->value());
        radar->setCapabilities(ui->chkPsr->isChecked(), ui->chkSsr->isChecked(),
                               ui->chkModeS->isChecked());
        // Both coverages are saved even when their box is unticked: a disabled spin box keeps its
        // value.
        radar->setPsrCoverage(uint(ui->spnCoveragePsr->value()));
        radar->setSsrCoverage(uint(ui->spnCoverageSsr->value()));
    } else if (auto* adsb = qobject_cast<AdsbSensorInfo*>(sensor.get())) {
        adsb->setCoverage(uint(ui->spnCoverageAdsb->value()));
        adsb->setUpdateInterval(ui->spnUpdateIntervalAdsb->value());
        QStringList versions;
        for (const auto& [box, version] : versionBoxes(*ui)) {
            if (box->isChecked())
                versions.append(version);
        }
        // Ticked versions come first, in box order, then those set aside, so a record listing
        // "3.0", "1.0" is saved as "1.0", "3.0".
        adsb->setVersions(versions + m_otherAdsbVersions);
    } else if (auto* mlat = qobject_cast<MlatSensorInfo*>(sensor.get())) {
        mlat->setCoverage(uint(ui->spnCoverageMlat->value()));
    } else if (auto* sdps = qobject_cast<SdpsSensorInfo*>(sensor.get())) {
        sdps->setCoverage(uint(ui->spnCoverageSdps->value()));
        sdps->setUpdateInterval(ui->spnUpdateIntervalSdps->value());
    } else if (auto* smr = qobject_cast<SmrSensorInfo*>(sensor.get())) {
        smr->setAntennaAltitude(ui->spnSmrAntennaAltitude->value());
        smr->setRotationPeriod(ui->spnSmrRotationPeriod->value());
        smr->setCoverage(ui->spnCoverageSmr->value());
        smr->setAcp(ui->spnSmrAcp->value());
    }
    return sensor;
}
