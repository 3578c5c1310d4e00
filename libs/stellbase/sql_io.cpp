#include "sql_io.h"

#include <QDebug>
#include <QSqlError>

namespace velmara::stellbase::sql {

bool run(QSqlQuery& query, const char* text)
{
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(text))) {
        qDebug().noquote() << query.lastError().text();
        return false;
    }
    return true;
}

bool finished(const QSqlQuery& query)
{
    if (query.lastError().isValid()) {
        qDebug().noquote() << query.lastError().text();
        return false;
    }
    return true;
}

bool toUInt32(const QVariant& value, unsigned int& result)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < 0 || number > 0xFFFFFFFFLL)
        return false;
    result = (unsigned int)(number);
    return true;
}

} // namespace velmara::stellbase::sql
