// Live serial input: one read-only port per session. A read ends wherever the
// line happened to be, so raw ASTERIX blocks and HDLC frames are joined into
// whole units first; every other read is one input unit for the decoding path.
#include "dataengine.h"

#include "serialframer.h"

#include "modesencapsulation.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

QList<DataEngine::SerialPortEntry> systemSerialPorts()
{
    QList<DataEngine::SerialPortEntry> entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        entries.append({info.portName(), info.systemLocation(), info.description(),
                        info.manufacturer(), info.hasVendorIdentifier(), info.vendorIdentifier(),
                        info.hasProductIdentifier(), info.productIdentifier()});
    }
    return entries;
}

} // namespace

// Finds the configured port, opens it, applies the line settings and only then connects the
// reading and picks the framing. A false return after the port was created leaves it in
// m_serialPort, where closeSerialInput closes and deletes it.
bool DataEngine::openSerialInput()
{
    const QList<SerialPortEntry> ports =
        m_serialPortLister ? m_serialPortLister() : systemSerialPorts();
    const auto found =
        std::find_if(ports.begin(), ports.end(), [this](const SerialPortEntry& port) {
            return port.portName == m_config.inputSerialDevice;
        });
    if (found == ports.end()) {
        log(LogLevel::Info,
            QStringLiteral("Serial device not found: %1").arg(m_config.inputSerialDevice));
        return false;
    }
    const SerialPortEntry& port = *found;
    // Plain hex without prefix or padding: 0x0403 is logged as 403.
    const auto hex = [](quint16 id) { return QString::number(id, 16); };
    log(LogLevel::Info, QStringLiteral("Open async serial device: %1").arg(port.portName));
    log(LogLevel::Info, QStringLiteral("Device path: %1").arg(port.systemLocation));
    log(LogLevel::Info, QStringLiteral("Description: %1").arg(port.description));
    log(LogLevel::Info, QStringLiteral("Manufacturer: %1").arg(port.manufacturer));
    log(LogLevel::Info,
        port.hasVendorIdentifier
            ? QStringLiteral("Vendor Identifier: %1").arg(hex(port.vendorIdentifier))
            : QStringLiteral("Vendor Identifier: Not exist"));
    log(LogLevel::Info,
        port.hasProductIdentifier
            ? QStringLiteral("Product Identifier: %1").arg(hex(port.productIdentifier))
            : QStringLiteral("Product Identifier: Not exist"));

    m_serialPort = new QSerialPort(this);
    m_serialPort->setPortName(port.systemLocation);
    if (!m_serialPort->open(QIODevice::ReadOnly)) {
        log(LogLevel::Info,
            QStringLiteral("Failed to open serial device: %1").arg(int(m_serialPort->error())));
        return false;
    }
    // A line setting the device refuses leaves the line as it was: the data
    // would arrive garbled and nothing would say why.
    const auto refused = [this](const QString& setting, int value) {
        log(LogLevel::Critical, tr("Serial device refused the %1 %2: %3")
                                    .arg(setting)
                                    .arg(value)
                                    .arg(m_serialPort->errorString()));
        return false;
    };
    // Set on the open port, so that each call reaches the device and its result shows a refusal;
    // before opening, QSerialPort would only store the values.
    if (!m_serialPort->setBaudRate(m_config.inputSerialBaudRate, QSerialPort::AllDirections))
        return refused(tr("baud rate"), m_config.inputSerialBaudRate);
    if (!m_serialPort->setDataBits(QSerialPort::DataBits(m_config.inputSerialDataBits)))
        return refused(tr("data bits"), m_config.inputSerialDataBits);
    // The configured numbers are cast straight to Qt's enums, so they must be Qt's values: 2 is
    // even parity and 3 odd, while for the stop bits 3 means one and a half.
    if (!m_serialPort->setParity(QSerialPort::Parity(m_config.inputSerialParity)))
        return refused(tr("parity"), m_config.inputSerialParity);
    if (!m_serialPort->setStopBits(QSerialPort::StopBits(m_config.inputSerialStopBits)))
        return refused(tr("stop bits"), m_config.inputSerialStopBits);
    if (!m_serialPort->setFlowControl(QSerialPort::NoFlowControl))
        return refused(tr("flow control"), int(QSerialPort::NoFlowControl));
    // Connected once every setting was accepted, so that after a refusal no read reaches the
    // decoder.
    connect(m_serialPort, &QSerialPort::readyRead, this, &DataEngine::readSerialPort);

    if (m_config.processorType == ProcessorType::Asterix) {
        // The raw framer starts out of step: the first block is held until a second one directly
        // behind it decodes too. For other formats no framer is made here.
        if (m_config.processorAsterixFormat == AsterixFormat::RawDatablock)
            m_serialFramer = std::make_unique<SerialFramer>(
                SerialFramer::RawBlocks,
                [this](QByteArrayView block) { return asterixBlockDecodes(block); });
        else if (m_config.processorAsterixFormat == AsterixFormat::HdlcFrame)
            m_serialFramer = std::make_unique<SerialFramer>(SerialFramer::Hdlc);
    }
    if (m_config.processorType == ProcessorType::Adsb1090Es &&
        m_config.processorModeSEncapsulation == velmara::modes::ModeSEncapsulation::RawBin)
        log(LogLevel::Warning, tr("Raw binary Mode-S has no framing: over a serial line each read "
                                  "must hold exactly one frame, other reads are dropped."));
    return true;
}

void DataEngine::closeSerialInput()
{
    log(LogLevel::Info, QStringLiteral("Close async serial device"));
    if (m_serialPort) {
        m_serialPort->close();
        // Deleting the port also drops its readyRead connection; with the pointer null, a second
        // call does no more than log.
        delete m_serialPort;
        m_serialPort = nullptr;
    }
}

void DataEngine::readSerialPort()
{
    // Drained even while paused, so that octets received during the pause are not decoded after
    // it.
    const QByteArray unit = m_serialPort->readAll();
    if (unit.isEmpty())
        return;
    if (m_paused) {
        // A unit cut by the pause has lost octets: its beginning must not be joined with what
        // arrives after the pause.
        if (m_serialFramer)
            m_serialFramer->clear();
        return;
    }
    // These count reads, not units: a block that arrives in three reads adds 3 packets, and octets
    // the framer throws away are in the byte count too.
    ++m_packetCount;
    m_byteCount += quint64(unit.size());
    // One read can complete no unit, one or several. The view handed over points into the framer's
    // buffer, so it holds only during the call.
    if (m_serialFramer)
        m_serialFramer->feed(unit, [this](QByteArrayView whole) { decodeUnit(whole); });
    else
        decodeUnit(unit);
}
