#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CheatSheetWindow;
}

// The display terminal's help card: the gestures of the map view and the
// legends of the track and map symbols, with a button to the user manual.
class CheatSheetWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CheatSheetWindow(QWidget* parent = nullptr);
    ~CheatSheetWindow() override;

    // The resource the table row's icon is drawn from, by the untranslated code.
    static QString mapSymbolResource(int row);
    static int mapSymbolCount();

private slots:
    void showHelp();

private:
    std::unique_ptr<Ui::CheatSheetWindow> ui;
};
