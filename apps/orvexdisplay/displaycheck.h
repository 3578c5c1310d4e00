#pragma once

#include <functional>
#include <string>

// What keeps the program from opening its windows, said before Qt finds out:
// Qt aborts then, with a hint to reinstall the program. Empty when the
// platform that Qt will choose (from -platform, else QT_QPA_PLATFORM, else
// the desktop session) has the display it needs. environment reads a
// variable, null when unset.
std::string missingDisplay(int argc, const char* const* argv,
                           const std::function<const char*(const char*)>& environment);
