/*
 * Predicts whether Qt will find a display by working out the platform names it would try and
 * testing the environment variables that X11 and Wayland need. The first name that can work ends
 * the check with an empty result; the message is built when the whole list has failed.
 */
#include "displaycheck.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace {
// A variable set to an empty string counts as unset.
bool isSet(const char* value)
{
    return value && *value;
}

// "wayland;xcb:opt" -> {"wayland", "xcb"}: Qt tries each in turn.
std::vector<std::string> platformNames(const std::string& spec)
{
    std::vector<std::string> names;
    std::istringstream list(spec);
    std::string entry;
    while (std::getline(list, entry, ';'))
        if (!entry.empty())
            names.push_back(entry.substr(0, entry.find(':')));
    return names;
}
} // namespace

std::string missingDisplay(int argc, const char* const* argv,
                           const std::function<const char*(const char*)>& environment)
{
    std::string spec;
    // Stops one short of the end so that argv[i + 1] is a real argument; when the option is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform"))
            spec = argv[i + 1];
    if (spec.empty() && isSet(environment("QT_QPA_PLATFORM")))
        spec = environment("QT_QPA_PLATFORM");

    const bool x11 = isSet(environment("DISPLAY"));
    const bool wayland = isSet(environment("WAYLAND_DISPLAY"));
    std::vector<std::string> names = platformNames(spec);
    // Without a choice Qt takes the desktop session's, X11 or Wayland.
    if (names.empty())
        names = {"xcb", "wayland"};
    bool needsX11 = false;
    bool needsWayland = false;
    // For "wayland;xcb" with just DISPLAY set, the first name is noted as unmet and the second
    // returns success.
    for (const std::string& name : names) {
        const bool isX11 = name == "xcb";
        // A prefix match, so that variants such as "wayland-egl" count too.
        const bool isWayland = name.rfind("wayland", 0) == 0;
        // The other platforms (offscreen, minimal, vnc, eglfs, linuxfb) need
        // no display server.
        if ((!isX11 && !isWayland) || (isX11 && x11) || (isWayland && wayland))
            return {};
        needsX11 = needsX11 || isX11;
        needsWayland = needsWayland || isWayland;
    }
    const std::string unset = needsX11 && needsWayland
                                  ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                              : needsX11 ? "DISPLAY is not set"
                                         : "WAYLAND_DISPLAY is not set";
    return "No display to open the windows on: " + unset +
           ".\nStart the program in a desktop session, under a virtual X server "
           "(xvfb-run -a), or without showing windows with -platform offscreen.";
}
