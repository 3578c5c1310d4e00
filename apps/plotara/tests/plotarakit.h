/*
 * Gives the tests a known map, small file helpers and a replacement for the user's answers to
 * dialogs. The sample map is built in memory and can be written as XML or handed to a model or
 * document directly. The scripted prompts register themselves while they exist, take each answer
 * from the front of a queue and keep a record of the requests. When a queue is empty they act like
 * a user who cancels, so no test waits for input.
 */
#pragma once

// Shared fixtures of the map editor's tests: a small real map written by the
// map engine's own writer, and prompts that answer from a script.

#include "mapdocument.h"
#include "orvexxmlmapfile.h"
#include "prompts.h"

#include <QDialog>
#include <QFile>
#include <QGeoCoordinate>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

inline QGeoCoordinate at(double lat, double lon)
{
    return QGeoCoordinate(lat, lon);
}

// A coast-like map: two groups, every element kind, a picture beside the map.
inline MapData sampleMap()
{
    // Tests count on these contents: "Shore" has 2 lines, 1 polygon and 1 label, "Aids" has 2
    // symbols and 1 image. Changing a count, a name or the order of the groups breaks their row
    // numbers.
    MapData map;
    map.name = QStringLiteral("coast");
    map.title = QStringLiteral("Coast");
    map.description = QStringLiteral("Test coastline");
    map.author = QStringLiteral("Tests");
    map.version = QStringLiteral("2026-01-01");
    // The trailing spaces are deliberate content: code that trims the text would change the map on
    // its way through a file.
    map.comment = QStringLiteral("kept as typed  ");
    MapGroup shore;
    shore.name = QStringLiteral("Shore");
    shore.styleClass = QStringLiteral("coast");
    shore.polylines = {
        {QStringLiteral("North shore"), {at(60.0, 24.0), at(60.1, 24.2), at(60.05, 24.5)}},
        {QString(), {at(59.9, 24.0), at(59.95, 24.3)}}};
    // The first point is repeated at the end, so the three corners take four entries.
    shore.polygons = {{QStringLiteral("Island"),
                       {at(59.8, 24.1), at(59.85, 24.2), at(59.8, 24.3), at(59.8, 24.1)}}};
    shore.labels = {{QStringLiteral("Harbour"), QStringLiteral("HARBOUR"), at(60.02, 24.3)}};
    MapGroup aids;
    aids.name = QStringLiteral("Aids");
    aids.symbols = {{QStringLiteral("Light"), QStringLiteral("vor"), at(59.9, 24.4)},
                    {QStringLiteral("Buoy"), QStringLiteral("ndb-compulsory"), at(59.92, 24.45)}};
    // QPixmap needs a running QGuiApplication, so a test program using this map must create one
    // first.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    aids.images = {{QStringLiteral("Chart"), QStringLiteral("chart.png"),
                    QPixmap::fromImage(picture), at(60.2, 23.9), at(59.7, 24.6)}};
    map.groups = {shore, aids};
    return map;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// caller goes on with the failure recorded.
inline void writeXmlMap(const QString& path, const MapData& data)
{
    OrvexXmlMapFile file;
    ASSERT_TRUE(file.open(QFileInfo(path), MapFile::XmlFormat, MapFile::WriteMode))
        << file.errorString().toStdString();
    file.write(data);
    ASSERT_TRUE(file.close()) << file.errorString().toStdString();
}

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing two
// results does not prove that either file exists.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content. The file is closed when the function returns, so the bytes can be
// read back at once.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Answers every prompt from queues and records what was shown.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    ScriptedPrompts() { install(this); }
    // Puts back nothing rather than an earlier object, so two of these must not overlap in
    // lifetime.
    ~ScriptedPrompts() override { install(nullptr); }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override
    {
        shown.push_back({icon, title, text});
        // A queued answer is returned even if the dialog does not offer that button, so the script
        // has to match the buttons.
        if (!answers.empty()) {
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        // Takes the most cautious button on offer: Yes and No gives No, while Ok alone gives Ok.
        for (auto fallback : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (buttons & fallback)
                return fallback;
        return QMessageBox::NoButton;
    }
    // Open and save requests share one queue of files, so a script must list them in the order the
    // code asks.
    QString openFileName(QWidget*, const QString& caption, const QString& directory,
                         const QString& filter) override
    {
        dialogs.push_back({caption, directory, filter});
        return nextFile();
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& proposal,
                         const QString& filter) override
    {
        dialogs.push_back({caption, proposal, filter});
        return nextFile();
    }
    QColor color(const QColor&, QWidget*, const QString& title) override
    {
        dialogs.push_back({title, QString(), QString()});
        // An invalid colour is what Qt's colour dialog returns when the user cancels.
        if (colors.empty())
            return QColor();
        const QColor c = colors.front();
        colors.pop_front();
        return c;
    }
    // The dialog is not shown. The queued action works on it directly and has to accept it, or the
    // result stays Rejected.
    int exec(QDialog& dialog) override
    {
        if (dialogActions.empty())
            return QDialog::Rejected;
        // Taken off the queue before it runs, so an action that opens another dialog gets the next
        // entry and not itself again.
        auto act = dialogActions.front();
        dialogActions.pop_front();
        act(dialog);
        return dialog.result();
    }

    QStringList titles() const
    {
        QStringList out;
        for (const Shown& s : shown)
            out << s.title;
        return out;
    }

    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> files;
    std::deque<QColor> colors;
    std::deque<std::function<void(QDialog&)>> dialogActions;
    std::vector<Shown> shown;
    // Three texts per request: caption, folder or proposed name, and filter. Colour requests fill
    // only the first.
    std::vector<QStringList> dialogs;

private:
    QString nextFile()
    {
        // An empty name stands for a cancelled file dialog, as in Qt.
        if (files.empty())
            return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    }
};
