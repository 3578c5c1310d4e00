#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QApplication;
class QSplashScreen;
class QTranslator;

// The display terminal's start-up: main() only calls runDisplayTerminal.

// Organisation, application name, display name and version, in that order.
void setApplicationIdentity();

// The stored style when the style factory offers it (exact, case-sensitive),
// else "windowsvista", which is the stored default; where the platform lacks
// that one too, "fusion".
QString chooseStyleName(const QString& stored, const QStringList& factoryKeys);

// The stored language, or the system locale's name (e.g. en_US) when empty.
QString chooseLanguage(const QString& stored);

// Loads and installs "qt_<language>" from Qt's translations folder and
// "orvexdisplay_<language>" from programDir; never from the working
// directory, where a planted file could rewrite the texts. Each translator
// is installed only when it loaded; answers how many were.
int installTranslators(QApplication& app, const QString& language, const QString& programDir,
                       QTranslator& qtTranslator, QTranslator& programTranslator);

// "Orvex Display 1.9.0": display name, one space, version.
QString splashMessage();

// The splash screen's picture, on top of other windows; show with showSplash.
std::unique_ptr<QSplashScreen> makeSplash();
// Shows the splash with the arrow cursor and the splash message in white at
// the bottom right.
void showSplash(QSplashScreen& splash);

// Runs the program from crash report to event loop; the exit code.
int runDisplayTerminal(int argc, char** argv);
