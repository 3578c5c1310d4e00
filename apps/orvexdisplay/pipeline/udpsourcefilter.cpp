/*
 * Turns a text list into pairs of address and prefix length, then tests senders against them.
 * Callers check `invalid`, since a filter left without subnets takes every sender.
 */
#include "udpsourcefilter.h"

#include <QRegularExpression>

UdpSourceFilter UdpSourceFilter::parse(const QString& text, QStringList* invalid)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    UdpSourceFilter filter;
    for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) {
        QPair<QHostAddress, int> subnet;
        if (entry.contains(QLatin1Char('/'))) {
            subnet = QHostAddress::parseSubnet(entry);
        } else if (QHostAddress address(entry); !address.isNull()) {
            const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
            subnet = {address, v4 ? 32 : 128};
        }
        if (subnet.first.isNull() || subnet.second < 0) {
            if (invalid)
                invalid->append(entry);
            continue;
        }
        filter.m_subnets.append(subnet);
    }
    return filter;
}

bool UdpSourceFilter::allows(const QHostAddress& sender) const
{
    if (m_subnets.isEmpty())
        return true;
    bool mapped = false;
    const quint32 v4 = sender.toIPv4Address(&mapped);
    const QHostAddress plain = mapped ? QHostAddress(v4) : sender;
    for (const auto& subnet : m_subnets) {
        if (plain.isInSubnet(subnet))
            return true;
    }
    return false;
}
