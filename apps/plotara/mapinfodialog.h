#pragma once

#include "mapdocument.h"

#include <QDialog>
#include <QRegularExpression>
#include <memory>

namespace Ui {
class MapInfoDialog;
}

// ASCII letters, digits, underscore and hyphen; the empty name matches.
const QRegularExpression& mapNamePattern();

// Edits the six header texts of the map; the caller records the change.
class MapInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MapInfoDialog(QWidget* parent = nullptr);
    ~MapInfoDialog() override;

    void setMapInfo(const MapInfo& info);
    // The texts trimmed, but for the comment, which comes back as typed.
    MapInfo mapInfo() const;

    void accept() override;

private:
    std::unique_ptr<Ui::MapInfoDialog> m_ui;
};
