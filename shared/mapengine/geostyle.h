#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPen>

// The pen, brush, font and colour that a group of map elements shares. Styles
// are held by shared pointer and updated in place, so elements pick up a new
// style sheet without being rebuilt.
class GeoStyle : public QObject
{
    Q_OBJECT

public:
    // Solid pen and brush of the colour; the default font.
    explicit GeoStyle(const QColor& color);

    // Refreshes the metrics after `font` has changed.
    void updateFontMetrics();

    QColor color;
    QFont font;
    QPen pen;
    QBrush brush;
    QFontMetrics fontMetrics;
};
