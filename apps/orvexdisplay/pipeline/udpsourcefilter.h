#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// The senders from which UDP input is taken: addresses and subnets written as
// text ("192.0.2.7", "198.51.100.0/24", "2001:db8::/32"), separated by commas,
// semicolons or white space. An empty list takes every sender.
class UdpSourceFilter
{
public:
    // Reads the list; the entries that are neither address nor subnet land in
    // `invalid`, and the filter then holds only the valid ones.
    static UdpSourceFilter parse(const QString& text, QStringList* invalid = nullptr);

    bool allowsAny() const { return m_subnets.isEmpty(); }
    // True when the sender lies in one of the subnets, or the list is empty.
    // An IPv4 sender seen through an IPv6 socket counts as its IPv4 address.
    bool allows(const QHostAddress& sender) const;

private:
    QList<QPair<QHostAddress, int>> m_subnets;
};
