#include "sql_io.h"
#include "stellbase_dictionaries.h"
#include "stream_io.h"

#include <QDebug>
#include <QSqlDatabase>

namespace velmara::stellbase {

// ICAO hands each state one or more blocks of the 24-bit address space; a block
// is a prefix (addr) under a mask of its leading bits. Blocks are tried in list
// order and the first one that holds the address wins, so where blocks overlap
// the list order, not the prefix length, decides. The comparison uses all 32
// bits: an address with bits above bit 23 set matches only blocks whose mask
// leaves those bits out.
ICAOAddrInfo ICAOAddrDictionary::getICAOAddrInfo(const ICAOAddr& addr) const
{
    const unsigned int value = addr.toUInt();
    for (const ICAOAddrBlock& block : m_blocks) {
        if ((value & block.mask) == block.addr)
            return ICAOAddrInfo(addr, block.country);
    }
    return ICAOAddrInfo();
}

// Block 3: count, then per block addr, mask and the country record, in list order.
bool ICAOAddrDictionary::loadFromDataStream(QDataStream& in)
{
    QList<ICAOAddrBlock> blocks;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        ICAOAddrBlock block;
        if (!io::readU32(in, block.addr) || !io::readU32(in, block.mask) ||
            !io::readCountry(in, block.country))
            return false;
        blocks.append(block);
    }
    m_blocks.swap(blocks);
    return true;
}

bool ICAOAddrDictionary::saveToDataStream(QDataStream& out)
{
    io::writeCount(out, m_blocks.size());
    for (const ICAOAddrBlock& block : std::as_const(m_blocks)) {
        io::writeU32(out, block.addr);
        io::writeU32(out, block.mask);
        io::writeCountry(out, block.country);
    }
    return out.status() == QDataStream::Ok;
}

bool ICAOAddrDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query, "SELECT addr, mask, iso_code_2 FROM icao_addr_country_view ORDER BY addr"))
        return false;
    qDebug() << "Loading ICAO address ...";
    QList<ICAOAddrBlock> blocks;
    while (query.next()) {
        ICAOAddrBlock block;
        // A mask of 0 would sort first and claim every address for its country.
        if (!sql::toUInt32(query.value(0), block.addr) ||
            !sql::toUInt32(query.value(1), block.mask) || block.mask == 0) {
            qDebug().noquote() << "Skipping ICAO address block with unusable address or mask:"
                               << query.value(0).toString() << query.value(1).toString()
                               << query.value(2).toString();
            continue;
        }
        block.country = m_countries.fromCode(query.value(2).toString().toUpper());
        blocks.append(block);
    }
    if (!sql::finished(query))
        return false;
    m_blocks.swap(blocks);
    qDebug().noquote() << m_blocks.size() << "ICAO addresses loaded.";
    return true;
}

} // namespace velmara::stellbase
