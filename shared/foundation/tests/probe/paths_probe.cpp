// Prints what the path functions answer for the folder this copy of the
// program lies in; the tests copy it into prepared folders and read the lines.
#include "apppaths.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OrvexDisplay"));
    QTextStream out(stdout);
    out << "portable=" << isPortableMode() << '\n'
        << "config=" << configDirPath() << '\n'
        << "data=" << dataDirPath() << '\n'
        << "uistate=" << configFilePath(QStringLiteral("uistate")) << '\n'
        << "settings=" << settingsFilePath() << '\n'
        << "ensured=" << ensurePortableDirectory() << '\n';
    const QStringList paths = app.arguments().mid(1);
    for (const QString& path : paths) {
        const QString stored = toAppRelativePath(path);
        out << "stored=" << stored << '\n' << "used=" << fromAppRelativePath(stored) << '\n';
    }
    return 0;
}
