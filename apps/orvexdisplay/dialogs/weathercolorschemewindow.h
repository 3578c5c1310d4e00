#pragma once

#include "weathercolorscheme.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
namespace Ui {
class WeatherColorSchemeWindow;
}

// Lets the user pick one of the named weather colour schemes.
class WeatherColorSchemeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WeatherColorSchemeWindow(QWidget* parent = nullptr);
    ~WeatherColorSchemeWindow() override;

    // The checked scheme's colours; empty when none is checked.
    QList<QColor> selectedColors() const;

private:
    std::unique_ptr<Ui::WeatherColorSchemeWindow> ui;
    QButtonGroup* group;
    QList<WeatherColorScheme> schemes;
};
