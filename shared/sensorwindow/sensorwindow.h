#pragma once

#include "sensorinfo.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <memory>

namespace Ui {
class SensorWindow;
}

// Edits one sensor description. The dialog only enforces its OK rule and its
// validators; whether a record may be stored is the caller's decision.
class SensorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SensorWindow(QWidget* parent = nullptr);
    ~SensorWindow() override;

    // Manufacturer names with their models, offered as suggestions.
    void setManufacturerModels(const QMap<QString, QStringList>& catalogue);
    // Shows the record; null changes nothing. The record itself is never modified.
    void setSensor(const SensorInfoPtr& sensor);
    // Empties the name and gives it the focus (a copy needs a new name).
    void clearName();
    // A new record of the chosen type built from the form; null for Unknown.
    SensorInfoPtr sensor() const;

private slots:
    void changeTypePage(int index);
    void onManufacturerChanged(const QString& manufacturer);
    void onChkPsrToggled(bool checked);
    void onChkModeSToggled(bool checked);
    void onChkSsrToggled(bool checked);
    void updateSacSicHex();

private:
    void updateOkButton();
    SensorInfo::Type chosenType() const;

    std::unique_ptr<Ui::SensorWindow> ui;
    QMap<QString, QStringList> m_catalogue;
    // ADS-B versions of the shown record that the dialog has no box for; they
    // pass through unchanged.
    QStringList m_otherAdsbVersions;
};
