// Crashes on purpose with the crash report installed: the tests run it as a
// child process and read the log it leaves. Arguments: log path, crash kind.
#include "crashreport.h"

#include <QString>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

extern "C" {

// Not inlined, so that the report's rip names these functions.
__attribute__((noinline)) void crashByWrite()
{
    *reinterpret_cast<volatile int*>(std::uintptr_t(0x18)) = 1;
}

__attribute__((noinline)) int crashByDivision(int divisor)
{
    volatile int d = divisor;
    return 100 / d;
}

} // extern "C"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    installCrashReport();
    setCrashLog(QString::fromLocal8Bit(argv[1]), QStringLiteral("1.9.0"));
    if (std::strcmp(argv[2], "write") == 0)
        crashByWrite();
    else if (std::strcmp(argv[2], "divide") == 0)
        return crashByDivision(0);
    else if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    return 0;
}
