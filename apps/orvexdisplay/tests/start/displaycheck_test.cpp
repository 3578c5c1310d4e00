// Without a display the program says so in its own words and ends with an
// error, instead of Qt's abort and its hint to reinstall.
#include "displaycheck.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Checks missingDisplay() in process against a table of argument lists and environments, then runs
// the built program without a display to see how the answer reaches the user. The table test hands
// over a lookup function backed by a map, so each row supplies its own variables. The
// child-process test strips the inherited environment instead and judges by exit code and standard
// error.
TEST(DisplayCheck, NamesWhatIsMissingForThePlatformQtWillChoose)
{
    const struct
    {
        std::vector<const char*> args;
        std::map<std::string, std::string> environment;
        const char* missing; // a part of the answer; null when nothing is missing
    } cases[] = {
        {{}, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {{}, {{"DISPLAY", ":1"}}, nullptr},
        {{}, {{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
        {{"-platform", "offscreen"}, {}, nullptr},
        {{"--platform", "minimal"}, {}, nullptr},
        {{}, {{"QT_QPA_PLATFORM", "offscreen"}}, nullptr},
        {{}, {{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY is not set"},
        {{}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "DISPLAY is not set"},
        {{}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, "WAYLAND_DISPLAY is not set"},
        {{}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, nullptr},
        {{}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, nullptr},
        // The argument wins over the environment, as in Qt.
        {{"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, "DISPLAY is not set"},
        {{"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, nullptr},
        // A trailing -platform has no value: Qt ignores it.
        {{"-platform"}, {{"DISPLAY", ":1"}}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"orvexdisplay"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The lookup returns null for a variable the row leaves out and a pointer to its text
        // otherwise, so unset and set-but-empty stay distinct; the first two rows require the same
        // answer for both. The pointer refers into the row's map, which outlives the call.
        const std::string answer =
            missingDisplay(int(argv.size()), argv.data(), [&](const char* name) -> const char* {
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
            });
        std::string label;
        for (const char* a : c.args)
            label += std::string(a) + " ";
        for (const auto& [name, value] : c.environment)
            label += name + "=" + value + " ";
        // For "wayland;xcb" with only DISPLAY set the answer must be exactly empty, as one usable
        // platform in the list is enough. Any complaint must also offer the offscreen way out.
        if (c.missing) {
            EXPECT_NE(answer.find(c.missing), std::string::npos) << label << ": " << answer;
            EXPECT_NE(answer.find("-platform offscreen"), std::string::npos) << label;
        } else {
            EXPECT_EQ(answer, "") << label;
        }
    }
}

TEST(DisplayCheck, TheProgramWithoutADisplaySaysSoAndFails)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three have to go: an inherited display, or an inherited offscreen platform, would let
    // the program start normally, and the wait below would run out.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DISPLAY_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    // An abort would be reported as CrashExit, so a normal exit with code 1 shows that the program
    // ended by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(error.contains(QLatin1String("No display to open the windows on")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("Reinstalling"))) << error.toStdString();
}
