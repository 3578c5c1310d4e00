#include "testsupport.h"

#include <QMutex>

#include <csignal>
#include <sys/resource.h>

namespace velmara::recorvo::test {

namespace {

MessageLog* activeLog = nullptr;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (activeLog)
        activeLog->lines.append(message);
}

// The Qt helpers below need an application object for QStandardPaths and QProcess.
int argc = 1;
char name[] = "recorvo_tests";
char* argv[] = {name, nullptr};
const QCoreApplication* application = new QCoreApplication(argc, argv);

} // namespace

MessageLog::MessageLog()
{
    activeLog = this;
    previousHandler = qInstallMessageHandler(collect);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(previousHandler);
    activeLog = nullptr;
}

bool MessageLog::contains(const QString& text) const
{
    return count(text) > 0;
}

int MessageLog::count(const QString& text) const
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(text) ? 1 : 0;
    return n;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    struct rlimit limit
    {
    };
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    savedCurrent = limit.rlim_cur;
    savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit
    {
    };
    if (set && ::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(savedCurrent);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::signal(SIGXFSZ, savedHandler);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::unique_ptr<FileReader> openReader(const QString& path, RecFile::Format format)
{
    std::unique_ptr<FileReader> reader(FileReader::create(format));
    if (!reader || !reader->open(path, format))
        return nullptr;
    return reader;
}

std::vector<DataPacket> readAll(FileReader& reader, int limit, bool untilEndPacket)
{
    std::vector<DataPacket> packets;
    for (int i = 0; i < limit; ++i) {
        if (!untilEndPacket && reader.atEnd())
            return packets;
        packets.push_back(reader.read());
        const int type = packets.back().type;
        if (type == DataPacket::EndOfFile || type == DataPacket::ReadError)
            return packets;
    }
    ADD_FAILURE() << "reader did not end within " << limit << " reads";
    return packets;
}

QDateTime utc(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace velmara::recorvo::test
