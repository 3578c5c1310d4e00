#pragma once

#include <QString>

// Opens the user manual with the desktop's default viewer: a local file
// beside the program (pdf, then html, then chm) when one exists, otherwise the
// online manual. GUI thread only.

// Opens the first of "<name>.pdf", "<name>.html", "<name>.chm" in the
// program's directory that exists; false when none does or opening failed.
bool openLocalManual(const QString& name);
// Opens the online address made from the template (%1 product, %2 topic);
// false, without opening anything, when the result is not an https address.
bool openOnlineManual(const QString& product, const QString& topic);

// Local file first unless online-only is set, then the online manual; the
// forms differ in which of name and topic come from the stored values.
bool openManual();
bool openManual(const QString& name, const QString& topic);
bool openManualNamed(const QString& name);
bool openManualAtTopic(const QString& topic);

QString manualName();
void setManualName(const QString& name);
QString manualTopic();
void setManualTopic(const QString& topic);
void setManualOnlineOnly(bool onlineOnly);
void setManualUrlTemplate(const QString& urlTemplate);

// A program file's base name (up to its first '.') with every "-debug"
// removed, so debug builds find the release build's files.
QString programBaseName(const QString& programFilePath);
// "<program base name>-manual", the local manual's name.
QString programManualName(const QString& programFilePath);
// What the Help action does: the program's local manual, else the online
// manual of product with an empty topic.
bool openProgramHelp(const QString& product);
