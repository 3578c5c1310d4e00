#pragma once

#include "modelesswindow.h"

#include <memory>

class GeoTrackDisplay;
class GeoWidget;
namespace Ui {
class TrackLabelFormatWindow;
}

// Tunes, live, how the track layer draws symbols, trails, vectors and labels.
// Nothing is stored: every show reads the layer's values back.
class TrackLabelFormatWindow : public ModelessWindow
{
    Q_OBJECT

public:
    TrackLabelFormatWindow(GeoWidget* canvas, GeoTrackDisplay* display, QWidget* parent = nullptr);
    ~TrackLabelFormatWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void getFormat();
    void setLabelFont();
    void setLabelOffset();
    void setSymbolSize();
    void setVectorMode();

private:
    std::unique_ptr<Ui::TrackLabelFormatWindow> ui;
    GeoWidget* canvas;
    GeoTrackDisplay* display;
};
