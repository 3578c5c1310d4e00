#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// A monochrome SVG picture whose "currentColor" is replaced by a chosen colour,
// rendered lazily and kept until its colour, size or pixel ratio changes.
class SymbolIcon
{
public:
    SymbolIcon(const QString& path, const QSize& size, const QColor& color);

    // The symbol rendered at the given device pixel ratio; null when the
    // picture cannot be read.
    const QPixmap& pixmap(double devicePixelRatio);

    QSize size() const { return m_size; }
    QColor color() const { return m_color; }
    QString path() const { return m_path; }

    // Each drops the rendered pixmap when the value really changes.
    void setSize(const QSize& size);
    void setColor(const QColor& color);

private:
    void render(double ratio);

    QString m_path;
    QSize m_size;
    QColor m_color;
    double m_pixmapRatio = 0;
    QPixmap m_pixmap;
};
