#pragma once

#include "recorvo_global.h"

#include <QObject>
#include <QProcess>

// Runs the external xz program. Without a program path the program is looked up on
// the system search path only, never beside the application or in the current
// directory, where a planted file could be run instead.
class RECORVO_EXPORT QXz : public QObject
{
    Q_OBJECT

public:
    explicit QXz(QObject* parent = nullptr);
    // Uses the given program, which must be an absolute path to an executable file.
    explicit QXz(const QString& program, QObject* parent = nullptr);

    // True when a program was found.
    bool isValid() const;
    // Unpacks `input` into `output`, keeping `input`. With `wait`, true only when the
    // program ran to a successful end; without it, true once the program started.
    bool decompressFile(const QString& input, const QString& output, bool wait);
    // Starts unpacking `input` to the program's standard output, read through process();
    // false when the program did not start.
    bool decompressStream(const QString& input);
    QProcess& process() { return xzProcess; }
    // Packs `input` in place: xz leaves the packed file beside it and removes it.
    bool compressFile(const QString& input, bool wait);
    // Packs `input` into `output`, keeping `input`.
    bool compressFile(const QString& input, const QString& output, bool wait);

private:
    QProcess xzProcess;
};
