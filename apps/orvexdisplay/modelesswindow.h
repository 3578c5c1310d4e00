#pragma once

#include <QDialog>

// Base of the display terminal's modeless tool dialogs: no context-help
// button, and the geometry is restored on every show and saved on every hide,
// in the UI-state file under the most derived class name.
class ModelessWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ModelessWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString stateGroup() const;
};
