#pragma once

#include "geowidget.h"
#include "mapdocument.h"

#include <QSharedPointer>
#include <memory>

class GeoElement;
class GeoMapDisplay;
class GeoStaticMap;
class MercatorProjector;
class QLabel;

// The open map drawn by the map engine itself, as the display terminal draws
// it, with the element selected in the tree highlighted.
class PreviewCanvas : public GeoWidget
{
    Q_OBJECT

public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    ~PreviewCanvas() override;

    // Used only to find drawn elements by address.
    void setDocument(MapDocument* document) { m_document = document; }
    // Restyles the drawing from a style sheet file; false (nothing changed) when it is not one.
    bool loadStyleSheet(const QString& path);
    // Builds the drawing anew from the data.
    void setMapData(const MapData& data);
    void clearMap();
    void highlightElement(int groupRow, MapElementKind kind, int row);
    void clearHighlight();
    void setDarkBackground(bool dark);
    // Fits the view to the whole drawing, north up.
    void fitView();

    GeoElement* findElement(int groupRow, MapElementKind kind, int row) const;
    // The highlight box of a drawn element, in widget pixels.
    QRectF highlightRect(GeoElement* element) const;
    bool isHighlightShown() const { return m_highlightShown; }
    GeoMapDisplay* display() const { return m_display; }
    QSharedPointer<GeoStaticMap> builtMap() const { return m_builtMap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<MercatorProjector> m_projector;
    GeoMapDisplay* m_display;
    QSharedPointer<GeoStaticMap> m_builtMap;
    MapDocument* m_document = nullptr;
    bool m_highlightShown = false;
    int m_highlightGroup = -1;
    MapElementKind m_highlightKind = MapElementKind::Polyline;
    int m_highlightRow = -1;
};

// The canvas with a banner above it that asks for a style sheet while none is loaded.
class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    PreviewCanvas* canvas() const { return m_canvas; }
    QLabel* banner() const { return m_banner; }
    // False, banner unchanged, when the file is not a style sheet.
    bool loadStyleSheet(const QString& path);
    // Shows the banner; the styles already loaded stay in force.
    void clearStyleSheet();

signals:
    void loadStyleSheetRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewCanvas* m_canvas;
    QLabel* m_banner;
};
