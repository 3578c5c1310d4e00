/*
 * Draws an SVG symbol in a chosen colour and keeps the result until it no longer fits. The setters
 * only discard the pixmap; the next call of pixmap() renders it again.
 */
#include "symbolicon.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// The symbols are compiled into this static library; their resource tree must
// be registered by hand before the first lookup.
static void registerSymbolResources()
{
    // A static local runs the registration once. The function stays outside any namespace because
    // Q_INIT_RESOURCE does not work inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(mapsymbols);
        return true;
    }();
    Q_UNUSED(done);
}

SymbolIcon::SymbolIcon(const QString& path, const QSize& size, const QColor& color)
    : m_path(path), m_size(size), m_color(color)
{
    registerSymbolResources();
}

const QPixmap& SymbolIcon::pixmap(double devicePixelRatio)
{
    if (m_pixmap.isNull() || m_pixmapRatio != devicePixelRatio)
        render(devicePixelRatio);
    return m_pixmap;
}

void SymbolIcon::setSize(const QSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_pixmap = QPixmap();
}

void SymbolIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_pixmap = QPixmap();
}

void SymbolIcon::render(double ratio)
{
    m_pixmapRatio = ratio;
    // Cleared first, so an unreadable file gives a null pixmap instead of the old picture.
    m_pixmap = QPixmap();

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray svg = file.readAll();
    // QColor::name() drops alpha: the symbol is always drawn opaque.
    svg.replace("currentColor", m_color.name().toUtf8());
    QSvgRenderer renderer(svg);

    // Device pixels: 15 by 15 at ratio 1.5 gives 22.5, rounded to 23. Painting below still uses
    // the logical 15 by 15.
    const QSize pixels(int(std::round(m_size.width() * ratio)),
                       int(std::round(m_size.height() * ratio)));
    QPixmap result(pixels);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter, QRectF(0, 0, m_size.width(), m_size.height()));
    painter.end();
    m_pixmap = result;
}
