#pragma once

#include <QProcess>
#include <QStringList>

namespace velmara::recorvo::detail {

// Absolute path of the program: `configured` when it names an executable file by an
// absolute path, else `name` found on the absolute entries of the system search path.
QString findCompressProgram(const QString& name, const QString& configured);

// Runs the process's program on `input` with the options before it; its standard
// output goes to `output` when that is not empty.
bool runCompressProgram(QProcess& process, const QStringList& options, const QString& input,
                        const QString& output, bool wait);

} // namespace velmara::recorvo::detail
