#pragma once

#include "dropaccounting.h"
#include "geowidget.h"
#include "modelesswindow.h"
#include "snapshot.h"

#include <memory>

namespace Ui {
class StatsWindow;
}

// Shows the three statistics records of the display terminal (canvas paints,
// data engine, missed publications and delays) as they arrive, and copies
// them to the clipboard as "key:value" lines.
class StatsWindow : public ModelessWindow
{
    Q_OBJECT

public:
    explicit StatsWindow(QWidget* parent = nullptr);
    ~StatsWindow() override;

    // The 32 "key:value" lines joined by line feeds, no line feed at the end;
    // "-" for a record not yet received or a value its record marks invalid.
    QString clipboardText() const;

public slots:
    void showPaintStats(PaintStats stats);
    void showPipelineStats(PipelineStats stats);
    void showDropStats(DropStats stats);

private slots:
    void copyToClipboard();

private:
    void showUpdateTime();

    std::unique_ptr<Ui::StatsWindow> ui;
    PaintStats paintStats;
    PipelineStats pipelineStats;
    DropStats dropStats;
    bool hasPaintStats = false;
    bool hasPipelineStats = false;
    bool hasDropStats = false;
};
