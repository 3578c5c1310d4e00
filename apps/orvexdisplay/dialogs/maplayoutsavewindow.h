#pragma once

#include <QDialog>

#include <memory>

class MapLayout;
namespace Ui {
class MapLayoutSaveWindow;
}

// Asks for the name under which the current view is saved; saved layouts can
// be removed from the store here, the file is written by the caller.
class MapLayoutSaveWindow : public QDialog
{
    Q_OBJECT

public:
    MapLayoutSaveWindow(MapLayout* layout, QWidget* parent = nullptr);
    ~MapLayoutSaveWindow() override;

    // The typed or chosen name.
    QString layoutName() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void removeLayout();

private:
    std::unique_ptr<Ui::MapLayoutSaveWindow> ui;
    MapLayout* layout;
};
