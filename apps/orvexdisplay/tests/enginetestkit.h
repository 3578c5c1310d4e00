#pragma once

// What the data engine's tests and benchmarks share: a live UDP session's
// settings and the blocks of a raw ASTERIX recording.
#include "config.h"

#include <QByteArray>
#include <QList>
#include <QUdpSocket>

namespace enginetestkit {

// A port of 127.0.0.1 that is free at the moment of asking.
inline quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// UDP on one port, raw ASTERIX blocks.
inline Config udpConfig(quint16 port)
{
    Config config;
    config.inputComm = InputMethod::Udp;
    config.inputUdpPort1 = port;
    config.inputUdpMulticast1 = false;
    config.inputEnable2 = false;
    // The defaults join groups on the host's first interface: a test that
    // enables the second port must not.
    config.inputUdpMulticast2 = false;
    config.processorType = ProcessorType::Asterix;
    config.processorAsterixFormat = AsterixFormat::RawDatablock;
    return config;
}

// The blocks of concatenated raw ASTERIX, up to the first that does not fit.
inline QList<QByteArray> splitBlocks(const QByteArray& data)
{
    QList<QByteArray> blocks;
    for (qsizetype offset = 0; offset + 3 <= data.size();) {
        const qsizetype length = (quint8(data[offset + 1]) << 8) | quint8(data[offset + 2]);
        if (length < 3 || offset + length > data.size())
            break;
        blocks << data.mid(offset, length);
        offset += length;
    }
    return blocks;
}

} // namespace enginetestkit
