// Prints the weather colour schemes this copy of the program sees; the tests
// copy it beside prepared scheme files and read the lines.
#include "weathercolorscheme.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    for (const WeatherColorScheme& scheme : weatherColorSchemes()) {
        out << scheme.name;
        for (const QColor& color : scheme.colors)
            out << ' ' << color.name(QColor::HexArgb).toUpper();
        out << '\n';
    }
    out << "default=" << defaultWeatherColorScheme().name << '\n';
    return 0;
}
