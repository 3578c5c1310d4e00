/*
 * Moves the input settings between a Config and the widgets for two UDP channels, a serial port
 * and a recording file. initInput fills the lists and connects the signals; setInput and getInput
 * rely on the item data it stores. Values this machine cannot offer now are kept: a missing
 * interface or serial port gets a marked item, and a serial number outside the lists leaves its
 * box unselected and the record untouched. The missing interfaces themselves wait in
 * absentInterface1 and absentInterface2 between setInput and getInput.
 */
#include "configwindow.h"

#include "apppaths.h"
#include "dialoghooks.h"
#include "inputvalidators.h"
#include "recfile.h"
#include "ui_configwindow.h"

#include <QFile>
#include <QSerialPort>

using velmara::recorvo::RecFile;

namespace {

// Pairs the text shown in a list with the number stored in the record.
struct Item
{
    const char* text;
    int value;
};

// The data engine hands these numbers to the serial port unchanged.
static_assert(QSerialPort::Data5 == 5 && QSerialPort::Data6 == 6 && QSerialPort::Data7 == 7 &&
              QSerialPort::Data8 == 8);
// These numbers are not list positions: parity has no 1, and two stop bits are 2 while one and a
// half are 3. That is why they travel as item data and are looked up with findData.
static_assert(QSerialPort::NoParity == 0 && QSerialPort::EvenParity == 2 &&
              QSerialPort::OddParity == 3 && QSerialPort::SpaceParity == 4 &&
              QSerialPort::MarkParity == 5);
static_assert(QSerialPort::OneStop == 1 && QSerialPort::OneAndHalfStop == 3 &&
              QSerialPort::TwoStop == 2);

constexpr Item baudRates[] = {{"300", 300},       {"1200", 1200},     {"2400", 2400},
                              {"4800", 4800},     {"9600", 9600},     {"19200", 19200},
                              {"38400", 38400},   {"57600", 57600},   {"115200", 115200},
                              {"460800", 460800}, {"921600", 921600}, {"3000000", 3000000}};
constexpr Item dataBits[] = {{"5", QSerialPort::Data5},
                             {"6", QSerialPort::Data6},
                             {"7", QSerialPort::Data7},
                             {"8", QSerialPort::Data8}};
constexpr Item parities[] = {{"None", QSerialPort::NoParity},
                             {"Even", QSerialPort::EvenParity},
                             {"Odd", QSerialPort::OddParity},
                             {"Space", QSerialPort::SpaceParity},
                             {"Mark", QSerialPort::MarkParity}};
// One and a half stop bits exist only where the serial port can use them.
constexpr Item stopBits[] = {{"1", QSerialPort::OneStop},
#ifdef Q_OS_WIN
                             {"1.5", QSerialPort::OneAndHalfStop},
#endif
                             {"2", QSerialPort::TwoStop}};

// Refills a box from a table whose length is deduced, so a table may vary by platform. The
// preselected entry is named by its shown text, not its value; a text missing from the table would
// leave nothing selected.
template <size_t N>
void fill(QComboBox* box, const Item (&items)[N], const char* selected)
{
    box->clear();
    for (const Item& item : items)
        box->addItem(QLatin1String(item.text), item.value);
    box->setCurrentIndex(box->findText(QLatin1String(selected)));
}

const QString notPresent = QStringLiteral("%1 (not present)");
// Item data of the placeholder. The system numbers its interfaces with positive values, so -1
// cannot be mistaken for one of them.
constexpr int absentInterfaceIndex = -1;

// Selects the interface of the record; one the list does not hold gets an
// item of its own, so that OK keeps it instead of taking the first listed.
void selectInterface(QComboBox* box, const QNetworkInterface& stored, QNetworkInterface& absent)
{
    // Removes the placeholder of an earlier call, so that the box holds one at most.
    const int old = box->findData(absentInterfaceIndex);
    if (old >= 0)
        box->removeItem(old);
    // The stored interface is looked up afresh by its index, then matched to the list by name. It
    // has to pass both steps: one that exists but is not listed also gets the placeholder.
    const QNetworkInterface now = QNetworkInterface::interfaceFromIndex(stored.index());
    const int found = now.isValid() ? box->findText(now.humanReadableName(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive)
                                    : -1;
    if (found >= 0) {
        box->setCurrentIndex(found);
        return;
    }
    // The item carries just -1, so the interface itself is kept here for chosenInterface. When a
    // listed interface was found, absent keeps its old content, which does no harm because no item
    // carries -1 then.
    absent = stored;
    // Without a valid interface the name is empty, and trimming turns " (not present)" into "(not
    // present)".
    box->addItem(
        notPresent.arg(stored.isValid() ? stored.humanReadableName() : QString()).trimmed(),
        absentInterfaceIndex);
    box->setCurrentIndex(box->count() - 1);
}

// Reverses selectInterface: the placeholder gives back the stored interface, any other item is
// resolved through its index.
QNetworkInterface chosenInterface(const QComboBox* box, const QNetworkInterface& absent)
{
    const int index = box->currentData().toInt();
    return index == absentInterfaceIndex ? absent : QNetworkInterface::interfaceFromIndex(index);
}

QHostAddress address(const QLineEdit* edit)
{
    // Text that does not parse leaves this new address null. An empty field therefore gives a null
    // address, which setInput shows as an empty field again.
    QHostAddress address;
    address.setAddress(edit->text());
    return address;
}

// A stored number that no item carries leaves the list without a selection,
// and the record keeps its number.
void selectNumber(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

void takeNumber(const QComboBox* box, int& value)
{
    // With a stored 14400 baud, which the list lacks, the index is -1 and value stays 14400.
    // Without this test the missing item data would turn it into 0.
    if (box->currentIndex() >= 0)
        value = box->currentData().toInt();
}

} // namespace

// Prepares the page without reading a Config. It makes signal connections, so a second run on the
// same window would connect the slots twice.
void ConfigWindow::initInput()
{
    ui->tabInput->setCurrentIndex(0);
    ui->cboInputComm->clear();
    // Relies on the input methods being consecutive numbers from Udp to RecordingFile; a method
    // added outside that range would not be listed.
    for (int method = InputMethod::Udp; method <= InputMethod::RecordingFile; ++method)
        ui->cboInputComm->addItem(inputMethodName(method), method);
    ui->cboInputComm->setCurrentIndex(0);
    ui->cboInputComm->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    ui->cboInputUdpMcastLanInterface->clear();
    ui->cboInput2UdpMcastLanInterface->clear();
    // Both channels are filled from one query, so their lists agree in content and order.
    for (const auto& [name, index] : dialogHooks().multicastInterfaces()) {
        ui->cboInputUdpMcastLanInterface->addItem(name, index);
        ui->cboInput2UdpMcastLanInterface->addItem(name, index);
    }

    // The settings file takes ports 1 to 65535 only; a port the file would not
    // give back is not offered.
    ui->spnInputUdpPort->setMinimum(1);
    ui->spnInput2UdpPort->setMinimum(1);
    ui->edtInputUdpMcastAddress->setValidator(ipv4AddressValidator());
    connect(ui->rdoInputUdpMulticast, &QRadioButton::toggled, ui->cboInputUdpMcastLanInterface,
            &QWidget::setEnabled);
    connect(ui->rdoInputUdpMulticast, &QRadioButton::toggled, ui->edtInputUdpMcastAddress,
            &QWidget::setEnabled);
    ui->edtInput2UdpMcastAddress->setValidator(ipv4AddressValidator());
    // The multicast fields of the second channel depend on two controls, the group box and the
    // radio button, so both run the same slot. The first channel has no group switch and needs
    // just the direct connections above.
    connect(ui->rdoInput2UdpMulticast, &QRadioButton::toggled, this,
            &ConfigWindow::updateInput2UdpMcastState);
    connect(ui->grpInput2, &QGroupBox::toggled, this, &ConfigWindow::updateInput2UdpMcastState);

    fill(ui->cboInputSerialBaudRate, baudRates, "9600");
    fill(ui->cboInputSerialDataBits, dataBits, "8");
    fill(ui->cboInputSerialParity, parities, "None");
    fill(ui->cboInputSerialStopBits, stopBits, "1");
    ui->cboInputSerialDevice->clear();
    // Text and data are equal for a port that is present; setInput uses this to tell such items
    // from its own placeholder.
    for (const QString& port : dialogHooks().serialPorts())
        ui->cboInputSerialDevice->addItem(port, port);

    ui->edtInputFileName->clear();
    connect(ui->btnInputFileName, &QPushButton::clicked, this, &ConfigWindow::selectInputFile);
    connect(ui->btnInputFileInfo, &QToolButton::clicked, this, &ConfigWindow::showInputFileInfo);
    ui->tabInput->setCurrentIndex(0);
}

void ConfigWindow::setInput(const Config& config)
{
    ui->cboInputComm->setCurrentIndex(ui->cboInputComm->findData(config.inputComm));

    // Both buttons are set because the checked button of an exclusive group cannot be unchecked
    // directly; checking its partner does that.
    ui->rdoInputUdpMulticast->setChecked(config.inputUdpMulticast1);
    ui->rdoInputUdpBroadcast->setChecked(!config.inputUdpMulticast1);
    selectInterface(ui->cboInputUdpMcastLanInterface, config.inputUdpMcastLanInterface1,
                    absentInterface1);
    // The toggled signal fires on a change alone, so the enabled state is also set here in case
    // the button already had the stored value.
    ui->cboInputUdpMcastLanInterface->setEnabled(config.inputUdpMulticast1);
    ui->edtInputUdpMcastAddress->setEnabled(config.inputUdpMulticast1);
    ui->edtInputUdpMcastAddress->setText(config.inputUdpMcastAddress1.toString());
    ui->spnInputUdpPort->setValue(config.inputUdpPort1);

    ui->grpInput2->setChecked(config.inputEnable2);
    ui->rdoInput2UdpMulticast->setChecked(config.inputUdpMulticast2);
    ui->rdoInput2UdpBroadcast->setChecked(!config.inputUdpMulticast2);
    selectInterface(ui->cboInput2UdpMcastLanInterface, config.inputUdpMcastLanInterface2,
                    absentInterface2);
    ui->edtInput2UdpMcastAddress->setText(config.inputUdpMcastAddress2.toString());
    ui->spnInput2UdpPort->setValue(config.inputUdpPort2);
    updateInput2UdpMcastState();

    // A configured port that is not present now stays configured.
    QComboBox* device = ui->cboInputSerialDevice;
    // Removes placeholders of earlier calls, known by a text that differs from the data. Counting
    // down keeps the indexes still to be visited valid after a removal.
    for (int i = device->count() - 1; i >= 0; --i) {
        if (device->itemText(i) != device->itemData(i).toString())
            device->removeItem(i);
    }
    int port = device->findData(config.inputSerialDevice);
    // For a missing COM7 the item reads "COM7 (not present)" but carries "COM7", so getInput
    // stores the bare name. An empty name gets no item.
    if (port < 0 && !config.inputSerialDevice.isEmpty()) {
        device->addItem(notPresent.arg(config.inputSerialDevice), config.inputSerialDevice);
        port = device->count() - 1;
    }
    if (port >= 0)
        device->setCurrentIndex(port);

    selectNumber(ui->cboInputSerialBaudRate, config.inputSerialBaudRate);
    selectNumber(ui->cboInputSerialDataBits, config.inputSerialDataBits);
    selectNumber(ui->cboInputSerialParity, config.inputSerialParity);
    selectNumber(ui->cboInputSerialStopBits, config.inputSerialStopBits);

    ui->edtInputFileName->setText(config.inputFileName.filePath());
    ui->edtInputFileName->setToolTip(config.inputFileName.filePath());
    ui->chkInputFileAutoRewind->setChecked(config.inputFileAutoRewind);
}

// Writes the page into config, which should already hold the stored record: takeNumber leaves a
// serial number as it is when its box has no selection.
void ConfigWindow::getInput(Config& config) const
{
    config.inputComm = int(ui->cboInputComm->currentData().toUInt());
    config.inputUdpMulticast1 = ui->rdoInputUdpMulticast->isChecked();
    config.inputUdpMcastLanInterface1 =
        chosenInterface(ui->cboInputUdpMcastLanInterface, absentInterface1);
    config.inputUdpMcastAddress1 = address(ui->edtInputUdpMcastAddress);
    config.inputUdpPort1 = quint16(ui->spnInputUdpPort->value());
    config.inputEnable2 = ui->grpInput2->isChecked();
    config.inputUdpMulticast2 = ui->rdoInput2UdpMulticast->isChecked();
    config.inputUdpMcastLanInterface2 =
        chosenInterface(ui->cboInput2UdpMcastLanInterface, absentInterface2);
    config.inputUdpMcastAddress2 = address(ui->edtInput2UdpMcastAddress);
    config.inputUdpPort2 = quint16(ui->spnInput2UdpPort->value());
    config.inputSerialDevice = ui->cboInputSerialDevice->currentData().toString();
    takeNumber(ui->cboInputSerialBaudRate, config.inputSerialBaudRate);
    takeNumber(ui->cboInputSerialDataBits, config.inputSerialDataBits);
    takeNumber(ui->cboInputSerialParity, config.inputSerialParity);
    takeNumber(ui->cboInputSerialStopBits, config.inputSerialStopBits);
    // The field may hold a full path from the file dialog; the conversion happens here, and
    // selectInputFile applies the reverse one to find its starting point.
    config.inputFileName.setFile(toAppRelativePath(ui->edtInputFileName->text()));
    config.inputFileAutoRewind = ui->chkInputFileAutoRewind->isChecked();
}

void ConfigWindow::updateInput2UdpMcastState()
{
    // Multicast fields are usable when the second channel is on and set to multicast; either
    // condition alone is not enough.
    const bool enabled = ui->grpInput2->isChecked() && ui->rdoInput2UdpMulticast->isChecked();
    ui->cboInput2UdpMcastLanInterface->setEnabled(enabled);
    ui->edtInput2UdpMcastAddress->setEnabled(enabled);
}

void ConfigWindow::selectInputFile()
{
    const QList<RecFile::Format> formats{
        RecFile::BinaryRecording, RecFile::XmlRecording, RecFile::CompressedXmlRecording,
        RecFile::RecordingIndex,  RecFile::PcapCapture,  RecFile::PcapngCapture};
    const QString file = dialogHooks().getOpenFileName(
        this, QStringLiteral("Select Recording File"),
        fromAppRelativePath(ui->edtInputFileName->text()), RecFile::formatNameFilter(formats));
    // An empty name means that no file was chosen, and the field keeps its text.
    if (file.isEmpty())
        return;
    ui->edtInputFileName->setText(file);
    ui->edtInputFileName->setToolTip(file);
}

void ConfigWindow::showInputFileInfo()
{
    // Uses the language now selected on the display page, even if it is not stored yet. With zh_CN
    // it tries filetypes.zh_CN.html first and falls back to filetypes.html; if neither opens, no
    // tip appears.
    QFile help(QStringLiteral(":/resource/docs/filetypes.%1.html")
                   .arg(ui->cboDisplayLanguage->currentData().toString()));
    if (!help.open(QIODevice::ReadOnly | QIODevice::Text)) {
        help.setFileName(QStringLiteral(":/resource/docs/filetypes.html"));
        if (!help.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
    }
    showInfoTip(ui->btnInputFileInfo, QString::fromUtf8(help.readAll()));
}
