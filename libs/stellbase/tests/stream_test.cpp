#include "support.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

#include <cstring>

using namespace velmara::stellbase;
using namespace stellbase_test;

namespace {

// A device that does not know its length, as a socket or pipe would not.
class SequentialSource : public QIODevice
{
public:
    explicit SequentialSource(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_data.size() - m_at);
        memcpy(data, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

QByteArray regionBlock(const QString& name)
{
    Payload p;
    p.u32(2).str(qs("A")).region(true, qs("A"), name);
    p.str(qs("B")).region(true, qs("B"), qs(""));
    return p.bytes;
}

struct StreamCase
{
    const char* what;
    bool sequential;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.what;
}

class DictionaryStream : public ::testing::TestWithParam<StreamCase>
{
protected:
    bool load(RegionDictionary& dict, const QByteArray& bytes)
    {
        if (GetParam().sequential) {
            SequentialSource device(bytes);
            QDataStream in(&device);
            return dict.loadFromDataStream(in);
        }
        QDataStream in(bytes);
        return dict.loadFromDataStream(in);
    }
};

TEST_P(DictionaryStream, ReadsTextsLongerThanOneReadPiece)
{
    const QString longName = QString(20000, QChar(0x4E2D)) + qs("end");
    RegionDictionary dict;
    ASSERT_TRUE(load(dict, regionBlock(longName)));
    EXPECT_EQ(dict.fromCode(qs("A")).name(), longName);
    EXPECT_FALSE(dict.fromCode(qs("B")).name().isNull());
    EXPECT_TRUE(dict.fromCode(qs("B")).name().isEmpty());
}

TEST_P(DictionaryStream, CutOrForgedBlockFailsAndKeepsTheContent)
{
    RegionDictionary dict;
    ASSERT_TRUE(load(dict, regionBlock(qs("kept"))));
    const QByteArray whole = regionBlock(QString(20000, QLatin1Char('x')));
    Payload forged;
    forged.u32(1).u32(0x7FFFFFF0).u32(0x00410042);
    for (const QByteArray& bad : {whole.left(whole.size() / 2), whole.chopped(1), forged.bytes}) {
        EXPECT_FALSE(load(dict, bad));
        EXPECT_EQ(dict.fromCode(qs("A")).name(), qs("kept"));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DictionaryStream,
                         ::testing::Values(StreamCase{"random access", false},
                                           StreamCase{"sequential", true}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                             return std::string(info.param.sequential ? "Sequential"
                                                                      : "RandomAccess");
                         });

} // namespace
