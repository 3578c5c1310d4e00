/*
 * Derives pen, brush and metrics; `font` must stay declared before `fontMetrics`, which measures
 * it.
 */
#include "geostyle.h"

GeoStyle::GeoStyle(const QColor& color) : color(color), fontMetrics(font)
{
    pen.setColor(color);
    pen.setStyle(Qt::SolidLine);
    brush.setColor(color);
    brush.setStyle(Qt::SolidPattern);
}

void GeoStyle::updateFontMetrics()
{
    fontMetrics = QFontMetrics(font);
}
