/*
 * Checks for a usable display before starting the terminal, and otherwise prints the reason to
 * stderr and exits with failure.
 */
#include "displaycheck.h"
#include "startup.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const std::string missing = missingDisplay(
        argc, argv, [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
    if (!missing.empty()) {
        std::fprintf(stderr, "orvexdisplay: %s\n", missing.c_str());
        return EXIT_FAILURE;
    }
    return runDisplayTerminal(argc, argv);
}
