/*
 * Appends a plain-text report to a log file when a fatal signal arrives, then lets the process
 * die. Normal code prepares g_state: installCrashReport finds the image range and registers the
 * handler, and setCrashLog adds path, version and clock offset. After that, onFatalSignal opens
 * the log and writeReport sends time, registers, backtrace, stack words and modules through one
 * buffering Writer. Stack words and modules rely on forEachMapping, which reads /proc/self/maps
 * into stack buffers, so these steps need no heap that the crash may have left locked or damaged.
 */
#include "crashreport.h"

#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifndef ORVEX_REVISION
#define ORVEX_REVISION "0000000"
#endif

namespace {

constexpr int kMaxFrames = 64;
// Used twice by installCrashReport, as the signals to catch and as those blocked while the handler
// runs.
constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything below is filled in at install time and only read by the handler.
struct CrashState
{
    // An empty path means no report: the handler tests the first byte before it opens anything.
    char logPath[4096] = {};
    char version[64] = {};
    // Both bounds stay 0 when the executable is not found in the maps; no word then passes the
    // range test in writeStackWords.
    uintptr_t imageBase = 0;
    uintptr_t imageEnd = 0;
    long utcOffset = 0;
};
CrashState g_state;

// ---- async-signal-safe output --------------------------------------------

class Writer
{
public:
    explicit Writer(int fd) : m_fd(fd) {}
    // Sends what is still buffered, so a Writer must go out of scope before its descriptor is
    // closed; the return from writeReport sees to that.
    ~Writer() { flush(); }

    Writer& text(const char* s)
    {
        while (*s)
            put(*s++);
        return *this;
    }
    Writer& hex(uintptr_t value)
    {
        // Two digits per byte fit the largest value. They are stored lowest first and printed
        // backwards: 0x1f stores 'f', '1' and prints "1f".
        char digits[2 * sizeof value];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value);
        while (n)
            put(digits[--n]);
        return *this;
    }
    // Pads with zeros on the left, so 5 at width 2 gives "05"; longer numbers are not cut. The
    // value must not be negative.
    Writer& dec(long value, int width)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value || n < width);
        while (n)
            put(digits[--n]);
        return *this;
    }
    void flush()
    {
        const char* p = m_buffer;
        while (m_used > 0) {
            // write may accept only part of the data, so the loop advances by what was taken. On
            // an error the rest is dropped.
            const ssize_t done = ::write(m_fd, p, m_used);
            if (done <= 0)
                break;
            p += done;
            m_used -= size_t(done);
        }
        // Emptied even after a failed write, because put() relies on having room after a flush.
        m_used = 0;
    }

private:
    void put(char c)
    {
        if (m_used == sizeof m_buffer)
            flush();
        m_buffer[m_used++] = c;
    }
    int m_fd;
    char m_buffer[2048];
    size_t m_used = 0;
};

// "yyyy-MM-dd hh:mm:ss" of local time, from the clock and the offset taken at
// install (localtime_r is not safe here).
void writeLocalTime(Writer& out)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = now.tv_sec + g_state.utcOffset;
    long long days = local / 86400;
    long long secs = local % 86400;
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder: -3600 gives
    // day 0 and -3600, corrected here to day -1 and 82800, which is 23:00.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01, in 400-year eras starting in March.
    const long long z = days + 719468;
    // Day 0 traced: z = 719468, era = 4, doe = 135080, yoe = 369, doy = 306, mp = 10, giving day
    // 1, month 1 and year 369 + 1600 + 1 = 1970. Starting in March puts the leap day last; mp 10
    // and 11 are January and February of the next calendar year.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long day = long(doy - (153 * mp + 2) / 5 + 1);
    const long month = long(mp < 10 ? mp + 3 : mp - 9);
    const long year = long(yoe + era * 400 + (month <= 2 ? 1 : 0));
    out.dec(year, 4).text("-").dec(month, 2).text("-").dec(day, 2).text(" ");
    out.dec(long(secs / 3600), 2)
        .text(":")
        .dec(long(secs / 60 % 60), 2)
        .text(":")
        .dec(long(secs % 60), 2);
}

// ---- /proc/self/maps without allocation -----------------------------------

struct Mapping
{
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool readable = false;
    const char* path = ""; // points into the reader's line buffer
};

// Leaves the caller's pointer on the first character that is not a lower-case hex digit, which
// parseMapping then checks as the separator.
uintptr_t parseHex(const char*& p)
{
    uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + uintptr_t(c - 'a' + 10);
        else
            return value;
    }
}

// "start-end perms offset dev inode   path"
bool parseMapping(char* line, Mapping& m)
{
    const char* p = line;
    m.start = parseHex(p);
    if (*p++ != '-')
        return false;
    m.end = parseHex(p);
    if (*p++ != ' ')
        return false;
    m.readable = *p == 'r';
    // Skipping exactly four fields keeps spaces inside a path intact. An anonymous mapping runs
    // out of text here and gets an empty path.
    for (int field = 0; field < 4 && *p; ++field) { // perms, offset, dev, inode
        while (*p && *p != ' ')
            ++p;
        while (*p == ' ')
            ++p;
    }
    m.path = p;
    return true;
}

// Calls visit(const Mapping&) for each line; the mapping is valid only during the call.
template <typename Visit>
void forEachMapping(Visit visit)
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char chunk[4096];
    char line[4096 + 512];
    // Kept across reads, since a line may begin in one chunk and end in the next.
    size_t used = 0;
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                // Leaves a byte for the terminator; the tail of an overlong line is dropped and
                // the rest still parsed.
                if (used + 1 < sizeof line)
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            Mapping m;
            if (parseMapping(line, m))
                visit(m);
        }
    }
    ::close(fd);
}

// Scans from the stack pointer up to the end of its mapping, towards the callers' frames, because
// the stack grows down. Stopping there keeps the reads inside that mapping; without a readable one
// nothing is written.
void writeStackWords(Writer& out, uintptr_t sp)
{
    uintptr_t regionEnd = 0;
    forEachMapping([&](const Mapping& m) {
        if (sp >= m.start && sp < m.end && m.readable)
            regionEnd = m.end;
    });
    if (!regionEnd)
        return;
    for (uintptr_t at = sp; at + sizeof(uintptr_t) <= regionEnd; at += sizeof(uintptr_t)) {
        const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at);
        // Return addresses into the program lie in this range, but so can pointers to its data, so
        // these lines are candidates and not a proven call chain.
        if (word > g_state.imageBase && word < g_state.imageEnd)
            out.text("  stack 0x").hex(word).text("\n");
    }
}

// One line per file-backed module: the span of its consecutive mappings.
void writeModules(Writer& out)
{
    char path[4096] = {};
    uintptr_t base = 0;
    uintptr_t end = 0;
    auto writeModule = [&] {
        if (path[0])
            out.text("  mod 0x")
                .hex(base)
                .text(" size=0x")
                .hex(end - base)
                .text(" ")
                .text(path)
                .text("\n");
    };
    forEachMapping([&](const Mapping& m) {
        // Anonymous and bracketed entries are skipped without ending the current module, so gaps
        // count in its span: 0x1000-0x2000 and 0x3000-0x5000 of one file give size=0x4000.
        if (m.path[0] != '/')
            return;
        if (std::strcmp(m.path, path) == 0 && m.start >= end) {
            end = m.end;
            return;
        }
        writeModule();
        std::strncpy(path, m.path, sizeof path - 1);
        base = m.start;
        end = m.end;
    });
    // A module is written when the next one begins, so the last is still waiting here.
    writeModule();
}

uintptr_t contextRegister([[maybe_unused]] const ucontext_t* uc, [[maybe_unused]] int reg)
{
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[reg]);
#else
    return 0;
#endif
}

#if defined(__x86_64__)
enum : int
{
    Rip = REG_RIP,
    Rsp = REG_RSP,
    Rbp = REG_RBP,
    Rax = REG_RAX,
    Rbx = REG_RBX,
    Rcx = REG_RCX,
    Rdx = REG_RDX,
    Rsi = REG_RSI,
    Rdi = REG_RDI,
    Err = REG_ERR
};
#else
// contextRegister ignores the index on these builds and returns 0, so the names need only exist.
enum : int
{
    Rip,
    Rsp,
    Rbp,
    Rax,
    Rbx,
    Rcx,
    Rdx,
    Rsi,
    Rdi,
    Err
};
#endif

// The x86 page-fault error code: bit 1 set for a write, bit 4 for an
// instruction fetch; reported as 0 read, 1 write, 8 execute.
uintptr_t accessKind(const ucontext_t* uc)
{
    const uintptr_t code = contextRegister(uc, Err);
    // Tested first, so a fetch wins over the write bit: 0x14 gives 8, 0x6 gives 1 and 0x4 gives 0.
    if (code & 0x10)
        return 8;
    return (code & 0x2) ? 1 : 0;
}

void writeReport(int fd, int sig, const siginfo_t* info, const ucontext_t* uc)
{
    Writer out(fd);
    writeLocalTime(out);
    out.text(" version=").text(g_state.version).text(" git=").text(ORVEX_REVISION);
    out.text(" exception=0x").hex(uintptr_t(sig)).text(" rip=0x").hex(contextRegister(uc, Rip));
    out.text(" base=0x").hex(g_state.imageBase);
    if (sig == SIGSEGV)
        out.text(" access=").hex(accessKind(uc)).text(" data=0x").hex(uintptr_t(info->si_addr));
    out.text("\n");

    void* frames[kMaxFrames];
    // The walk starts here, so the first frames belong to the handler; rip in the header line
    // gives the interrupted instruction.
    const int count = backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i)
        out.text("  0x").hex(uintptr_t(frames[i])).text("\n");

    out.text("  rsp=0x")
        .hex(contextRegister(uc, Rsp))
        .text(" rbp=0x")
        .hex(contextRegister(uc, Rbp));
    out.text(" rax=0x").hex(contextRegister(uc, Rax)).text(" rbx=0x").hex(contextRegister(uc, Rbx));
    out.text(" rcx=0x").hex(contextRegister(uc, Rcx)).text(" rdx=0x").hex(contextRegister(uc, Rdx));
    out.text(" rsi=0x").hex(contextRegister(uc, Rsi)).text(" rdi=0x").hex(contextRegister(uc, Rdi));
    out.text("\n");

    writeStackWords(out, contextRegister(uc, Rsp));
    writeModules(out);
}

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (g_state.logPath[0]) {
        // Appending keeps earlier reports. If the open fails, the process still dies by the signal
        // below.
        const int fd = ::open(g_state.logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeReport(fd, sig, info, static_cast<const ucontext_t*>(context));
            ::close(fd);
        }
    }
    // Die by the same signal: with the default action restored, the pending
    // re-raise (or the faulting instruction, run again) ends the process.
    struct sigaction dfl
    {
    };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    errno = savedErrno;
}

// Load address and end of the executable's own mappings.
void findExecutableImage()
{
    char exe[4096];
    // readlink adds no terminator, hence the spare byte.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = '\0';
    forEachMapping([&](const Mapping& m) {
        if (std::strcmp(m.path, exe) != 0)
            return;
        // The file is mapped in several pieces, so the range widens to the lowest start and
        // highest end; a base of 0 counts as not yet set.
        if (!g_state.imageBase || m.start < g_state.imageBase)
            g_state.imageBase = m.start;
        if (m.end > g_state.imageEnd)
            g_state.imageEnd = m.end;
    });
}

// Cuts the text to size - 1 bytes and terminates it; size must be at least 1.
void copyText(char* to, size_t size, const QByteArray& from)
{
    const size_t n = std::min(size - 1, size_t(from.size()));
    std::memcpy(to, from.constData(), n);
    to[n] = '\0';
}

} // namespace

void installCrashReport()
{
    // backtrace() loads the unwinder on first use; do it now, not in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    findExecutableImage();

    // Static because the handler uses it long after this function returns. A stack overflow leaves
    // no room on the normal stack, and the report's frames hold several buffers of 4 KB or more.
    static std::array<char, 64 * 1024> altStack;
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault inside the handler then ends the process instead of nesting.
    sigemptyset(&action.sa_mask);
    for (const int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    for (const int sig : kSignals)
        sigaction(sig, &action, nullptr);
}

void setCrashLog(const QString& path, const QString& version)
{
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local))
        g_state.utcOffset = local.tm_gmtoff;
    copyText(g_state.version, sizeof g_state.version, version.toUtf8());
    // Set last, since a non-empty path is what switches reports on; the version and offset are
    // then already in place.
    copyText(g_state.logPath, sizeof g_state.logPath, QFile::encodeName(path));
}

QString crashLogPath()
{
    return QDir(configDirPath())
        .absoluteFilePath(QCoreApplication::applicationName().toLower() +
                          QStringLiteral("_crash.log"));
}
