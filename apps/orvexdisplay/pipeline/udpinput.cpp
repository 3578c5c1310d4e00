// Live UDP input: sockets opened and closed for a session, datagrams read in
// bounded bursts and handed one by one to the decoding path.
#include "dataengine.h"

#include "udpsourcefilter.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_LINUX
#include <linux/sock_diag.h>
#include <sys/socket.h>
#endif

namespace {

constexpr int ReceiveBufferOctets = 8 * 1024 * 1024;
constexpr qint64 BacklogOctets = 512 * 1024;
constexpr qint64 BacklogWarningPeriodMs = 10000;
constexpr qsizetype MaxDatagramOctets = 65536;
// How often a bound socket is looked at without a ready signal.
constexpr int UdpWatchMs = 250;

// A UDP socket's available byte count is only the next datagram's size on
// Linux. The memory of the receive queue says what waits behind it (datagrams
// with their bookkeeping, so a little more than their octets).
qint64 systemPendingOctets(QUdpSocket* socket)
{
#if defined(Q_OS_LINUX) && defined(SO_MEMINFO)
    quint32 info[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof info;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_MEMINFO, info, &size) == 0)
        return info[SK_MEMINFO_RMEM_ALLOC];
#endif
    return socket->bytesAvailable();
}

} // namespace

void DataEngine::setPendingOctetsProbe(PendingOctetsProbe probe)
{
    m_pendingOctets = std::move(probe);
}

bool DataEngine::openUdpInput()
{
    // The sockets take datagrams from any address: only listed senders count.
    QStringList invalid;
    m_udpSources = std::make_unique<UdpSourceFilter>(
        UdpSourceFilter::parse(m_config.inputUdpAllowedSources, &invalid));
    if (!invalid.isEmpty()) {
        log(LogLevel::Warning, tr("Allowed UDP sources are not addresses or subnets: %1")
                                   .arg(invalid.join(QLatin1String(", "))));
        return false;
    }
    m_udpSocket1 = new QUdpSocket(this);
    m_udpSocket2 = new QUdpSocket(this);

    if (!bindUdpSocket(m_udpSocket1, m_config.inputUdpPort1, m_config.inputUdpMulticast1,
                       m_config.inputUdpMcastAddress1, m_config.inputUdpMcastLanInterface1))
        return false;
    if (m_config.inputEnable2 &&
        !bindUdpSocket(m_udpSocket2, m_config.inputUdpPort2, m_config.inputUdpMulticast2,
                       m_config.inputUdpMcastAddress2, m_config.inputUdpMcastLanInterface2))
        return false;

    for (QUdpSocket* socket : {m_udpSocket1, m_udpSocket2}) {
        QPointer<QUdpSocket> guarded(socket);
        connect(socket, &QUdpSocket::readyRead, this, [this, guarded] { readUdpSocket(guarded); });
    }
    if (!m_udpDrainTimer) {
        m_udpDrainTimer = new QTimer(this);
        m_udpDrainTimer->setSingleShot(true);
        m_udpDrainTimer->setInterval(0);
        connect(m_udpDrainTimer, &QTimer::timeout, this, &DataEngine::drainUdpSockets);
        m_udpWatchTimer = new QTimer(this);
        m_udpWatchTimer->setInterval(UdpWatchMs);
        connect(m_udpWatchTimer, &QTimer::timeout, this, &DataEngine::drainUdpSockets);
    }
    m_udpWatchTimer->start();
    return true;
}

bool DataEngine::bindUdpSocket(QUdpSocket* socket, quint16 port, bool multicast,
                               const QHostAddress& group, const QNetworkInterface& lan)
{
    if (!socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress)) {
        // Another program holds the port: nothing would ever arrive.
        log(LogLevel::Critical, tr("Failed to bind UDP port %1.").arg(port));
        socket->close();
        return false;
    }
    // A socket takes options only once it exists, which binding does.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferOctets);
    if (socket == m_udpSocket1) {
        const int size =
            socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
        log(LogLevel::Debug, tr("UDP socket receive buffer size: %1 bytes").arg(size));
    }
    if (!multicast) {
        log(LogLevel::Info, tr("Start UDP input :%1").arg(socket->localPort()));
        return true;
    }
    if (!socket->joinMulticastGroup(group, lan)) {
        log(LogLevel::Info, tr("Failed to join UDP multicast group %1 on interface %2")
                                .arg(group.toString(), lan.humanReadableName()));
        socket->close();
        return false;
    }
    log(LogLevel::Info, tr("Start UDP multicast input %1:%2 on interface %3")
                            .arg(group.toString())
                            .arg(port)
                            .arg(lan.humanReadableName()));
    return true;
}

void DataEngine::closeUdpInput()
{
    if (m_udpDrainTimer) {
        m_udpDrainTimer->stop();
        m_udpWatchTimer->stop();
    }
    for (QUdpSocket** socket : {&m_udpSocket1, &m_udpSocket2}) {
        if (*socket) {
            (*socket)->close();
            delete *socket;
            *socket = nullptr;
        }
    }
    log(LogLevel::Info, QStringLiteral("Stop UDP input"));
}

void DataEngine::readUdpSocket(QPointer<QUdpSocket> socket)
{
    if (!socket)
        return;
    // The system's queue, not our own: what the kernel holds beyond this is lost.
    const qint64 waiting = pendingOctets(socket.data());
    if (waiting > BacklogOctets) {
        const qint64 now = m_clock->elapsedMs();
        if (m_backlogWarnedAtMs < 0 || now - m_backlogWarnedAtMs >= BacklogWarningPeriodMs) {
            m_backlogWarnedAtMs = now;
            log(LogLevel::Warning,
                tr("UDP input backlog: %1 KB pending, decoding cannot keep up, datagrams may "
                   "be dropped by the OS.")
                    .arg(waiting / 1024));
        }
    }

    QElapsedTimer burst;
    burst.start();
    int count = 0;
    // One buffer that any datagram fits, so that no datagram costs an
    // allocation or a system call to ask for its size.
    QByteArray buffer(MaxDatagramOctets, Qt::Uninitialized);
    QHostAddress sender;
    while (socket->hasPendingDatagrams()) {
        const qint64 read = socket->readDatagram(buffer.data(), buffer.size(), &sender);
        if (read >= 0 && !m_udpSources->allows(sender)) {
            rejectDatagram(sender);
        } else if (read >= 0 && !m_paused) {
            ++m_packetCount;
            m_byteCount += quint64(read);
            decodeUnit(QByteArrayView(buffer.constData(), read));
        }
        // A long burst yields to the publish timers and queued commands, and
        // what it leaves waiting gets the next burst.
        if (++count % BurstCheckEvery == 0 && burst.elapsed() >= BurstLimitMs) {
            shedUdpBacklog(socket.data(), buffer);
            m_udpDrainTimer->start();
            return;
        }
    }
}

// Decoding slower than the line: rather than let the system drop at random
// and the queue lag ever further behind, the oldest datagrams are read and
// thrown away undecoded until the queue is short again, counted and said.
void DataEngine::shedUdpBacklog(QUdpSocket* socket, QByteArray& buffer)
{
    if (pendingOctets(socket) <= BacklogOctets)
        return;
    QElapsedTimer spent;
    spent.start();
    quint64 shed = 0;
    while (socket->hasPendingDatagrams()) {
        if (socket->readDatagram(buffer.data(), buffer.size()) >= 0)
            ++shed;
        if (shed % BurstCheckEvery == 0 &&
            (pendingOctets(socket) <= BacklogOctets / 4 || spent.elapsed() >= BurstLimitMs))
            break;
    }
    if (shed > 0 && m_shedDrops.count(m_clock->elapsedMs(), shed))
        reportShed();
}

void DataEngine::reportShed()
{
    log(LogLevel::Warning, tr("UDP input overloaded: %1 datagrams dropped undecoded, decoding "
                              "cannot keep up.")
                               .arg(m_shedDrops.sinceReport()));
}

qint64 DataEngine::pendingOctets(QUdpSocket* socket) const
{
    return m_pendingOctets ? m_pendingOctets(socket) : systemPendingOctets(socket);
}

// Both sockets get a burst each, in turn; one that still holds datagrams
// afterwards has started the timer again. Also run by a slow watch, so that a
// queue never waits for a ready signal that does not come.
void DataEngine::drainUdpSockets()
{
    for (QUdpSocket* socket : {m_udpSocket1, m_udpSocket2})
        if (socket && socket->state() == QAbstractSocket::BoundState &&
            socket->hasPendingDatagrams())
            readUdpSocket(socket);
}

void DataEngine::rejectDatagram(const QHostAddress& sender)
{
    m_lastRejectedSender = sender;
    if (m_rejectedDrops.count(m_clock->elapsedMs()))
        reportRejected();
}

void DataEngine::reportRejected()
{
    log(LogLevel::Warning, tr("UDP input: %1 datagrams from senders not allowed dropped, the "
                              "latest from %2.")
                               .arg(m_rejectedDrops.sinceReport())
                               .arg(m_lastRejectedSender.toString()));
}
