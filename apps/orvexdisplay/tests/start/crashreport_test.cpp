// The crash report, seen from outside: a probe program crashes on purpose in
// a child process and the tests read the log it left.
#include "crashreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

// POSIX leaves this declaration to the program; runProbe hands it on, so the probe inherits the
// environment.
extern char** environ;

namespace {

// Runs the probe and answers the signal it died by, or 0 when it exited.
int runProbe(const QString& logPath, const char* kind)
{
    const QByteArray program = CRASH_PROBE;
    const QByteArray log = QFile::encodeName(logPath);
    // The pointers reach into program and log, which therefore have to live until the spawn is
    // done.
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(log.constData()),
                    const_cast<char*>(kind), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // Three kinds of answer: a signal number such as 11 for SIGSEGV, 0 for an exit with whatever
    // code, -1 above when no probe ran or could be awaited.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

struct Report
{
    QString header;
    QStringList trace;
    QString registers;
    QStringList stack;
    QStringList modules;
    QStringList stray;
};

// Splits the log at header lines (the only lines not indented).
QList<Report> readReports(const QString& path)
{
    QFile file(path);
    QList<Report> reports;
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (!line.startsWith(u' ')) {
            reports.append(Report{line, {}, {}, {}, {}, {}});
        } else if (reports.isEmpty()) {
            // Nothing to attach the line to before the first header; last() needs a non-empty
            // list.
            continue;
        } else if (line.startsWith(QLatin1String("  rsp="))) {
            reports.last().registers = line;
        } else if (line.startsWith(QLatin1String("  stack 0x"))) {
            // Ten characters of prefix go, so a word written as 0x55d0 leaves 55d0. The cuts below
            // likewise match their prefixes: 8 for a module, 4 for a trace entry.
            reports.last().stack.append(line.mid(10));
        } else if (line.startsWith(QLatin1String("  mod 0x"))) {
            reports.last().modules.append(line.mid(8));
        } else if (line.startsWith(QLatin1String("  0x"))) {
            reports.last().trace.append(line.mid(4));
        } else {
            reports.last().stray.append(line);
        }
    }
    return reports;
}

// Asks addr2line for the function at an offset into the probe. With -f the name comes on the first
// line and the source position on the second, so the first is taken. A tool that does not finish
// in time gives an empty name, which fails the comparison.
QString functionAt(quint64 offset)
{
    QProcess addr2line;
    addr2line.start(QStringLiteral("addr2line"),
                    {QStringLiteral("-f"), QStringLiteral("-e"),
                     QString::fromLocal8Bit(CRASH_PROBE),
                     QStringLiteral("0x") + QString::number(offset, 16)});
    if (!addr2line.waitForFinished(10000))
        return {};
    return QString::fromUtf8(addr2line.readAllStandardOutput()).section(u'\n', 0, 0);
}

struct Crash
{
    const char* kind;
    int signal;
    bool access;          // the header carries " access=1 data=0x18"
    const char* function; // what addr2line names at rip - base; null when rip is in libc
};

// The order matters: the probe runs in this order into one log, and report i is compared with
// entry i.
const Crash kCrashes[] = {
    {"write", SIGSEGV, true, "crashByWrite"},
    {"divide", SIGFPE, false, "crashByDivision"},
    {"abort", SIGABRT, false, nullptr},
};

// Groups: 1 the signal in hex, so SIGSEGV, 11, reads b; 2 rip; 3 base; 4 the whole access part,
// present or not; 5 and 6 its two values.
const QRegularExpression kHeader(QStringLiteral(
    R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d version=1\.9\.0 git=[0-9a-f]+ exception=0x([0-9a-f]+) )"
    R"(rip=0x([0-9a-f]+) base=0x([0-9a-f]+)( access=([0-9a-f]+) data=0x([0-9a-f]+))?$)"));
const QRegularExpression kRegisters(QStringLiteral(
    "^  rsp=0x[0-9a-f]+ rbp=0x[0-9a-f]+ rax=0x[0-9a-f]+ rbx=0x[0-9a-f]+ rcx=0x[0-9a-f]+ "
    "rdx=0x[0-9a-f]+ rsi=0x[0-9a-f]+ rdi=0x[0-9a-f]+$"));
// The path must begin with a slash, so a module line without a file path fails.
const QRegularExpression kModule(QStringLiteral("^([0-9a-f]+) size=0x([0-9a-f]+) (/.+)$"));

} // namespace

TEST(CrashReport, EachCrashAppendsOneCompleteReportAndDiesByItsSignal)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("orvexdisplay_crash.log"));
    // All runs share one log, so the later ones also show that a report is appended and not
    // written over the earlier.
    for (const Crash& crash : kCrashes)
        ASSERT_EQ(runProbe(log, crash.kind), crash.signal) << crash.kind;

    const QList<Report> reports = readReports(log);
    ASSERT_EQ(reports.size(), std::size(kCrashes));
    // Both sides of the path comparison are made canonical, so links in the build path do not
    // matter.
    const QString probePath = QFileInfo(QString::fromLocal8Bit(CRASH_PROBE)).canonicalFilePath();
    const bool haveAddr2line =
        !QStandardPaths::findExecutable(QStringLiteral("addr2line")).isEmpty();
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const Crash& crash = kCrashes[i];
        const Report& report = reports[i];
        SCOPED_TRACE(crash.kind);
        const QRegularExpressionMatch header = kHeader.match(report.header);
        ASSERT_TRUE(header.hasMatch()) << report.header.toStdString();
        EXPECT_EQ(header.captured(1).toInt(nullptr, 16), crash.signal);
        EXPECT_EQ(header.hasCaptured(4), crash.access);
        if (crash.access) {
            EXPECT_EQ(header.captured(5), QLatin1String("1"));
            EXPECT_EQ(header.captured(6), QLatin1String("18"));
        }
        EXPECT_FALSE(report.trace.isEmpty());
        EXPECT_LE(report.trace.size(), 64);
        EXPECT_TRUE(kRegisters.match(report.registers).hasMatch())
            << report.registers.toStdString();
        EXPECT_TRUE(report.stray.isEmpty()) << report.stray.join(u'|').toStdString();

        const quint64 rip = header.captured(2).toULongLong(nullptr, 16);
        const quint64 base = header.captured(3).toULongLong(nullptr, 16);
        // Stays 0 when no module line names the probe; then the stack checks below cannot pass
        // either.
        quint64 imageSize = 0;
        bool haveLibc = false;
        for (const QString& module : report.modules) {
            const QRegularExpressionMatch m = kModule.match(module);
            ASSERT_TRUE(m.hasMatch()) << module.toStdString();
            if (QFileInfo(m.captured(3)).canonicalFilePath() == probePath) {
                EXPECT_EQ(m.captured(1).toULongLong(nullptr, 16), base);
                imageSize = m.captured(2).toULongLong(nullptr, 16);
            }
            haveLibc =
                haveLibc || QFileInfo(m.captured(3)).fileName().startsWith(QLatin1String("libc."));
        }
        EXPECT_GT(imageSize, 0u) << "no module line names the probe";
        EXPECT_TRUE(haveLibc);
        EXPECT_FALSE(report.stack.isEmpty());
        for (const QString& word : report.stack) {
            // A listed stack word must lie strictly inside the probe's image: with base 0x1000 and
            // size 0x5000, from 0x1001 to 0x5fff.
            const quint64 value = word.toULongLong(nullptr, 16);
            EXPECT_GT(value, base);
            EXPECT_LT(value, base + imageSize);
        }
        if (crash.function && haveAddr2line) {
            // rip is an address in the running process; less the load base it is the offset that
            // addr2line looks up in the file.
            EXPECT_EQ(functionAt(rip - base), QLatin1String(crash.function));
        }
    }
}

TEST(CrashReport, MissingConfigurationFolderGetsNothingButTheProcessStillDies)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(runProbe(missing + QStringLiteral("/orvexdisplay_crash.log"), "write"), SIGSEGV);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(CrashReport, LogLivesInTheConfigurationFolderUnderTheProgramName)
{
    // The name is global to the process, so it is put back for the tests that follow.
    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("OrvexDisplay"));
    // The mixed-case name has to come out in lower case.
    EXPECT_EQ(QFileInfo(crashLogPath()).fileName(), QLatin1String("orvexdisplay_crash.log"));
    QCoreApplication::setApplicationName(saved);
}
