#pragma once

#include "mapstylesheet.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A line, an area and a text drawn in one style class on a dark map background.
class StylePreviewStrip : public QWidget
{
    Q_OBJECT

public:
    explicit StylePreviewStrip(QWidget* parent = nullptr);
    void setStyleClass(const MapStyleClass& styleClass);
    const MapStyleClass& styleClass() const { return m_class; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MapStyleClass m_class;
};

// Edits one style class; the caller puts the result into its style sheet.
class StyleClassDialog : public QDialog
{
    Q_OBJECT

public:
    // An empty name means a new class.
    StyleClassDialog(const MapStyleSheet& sheet, const QString& className,
                     QWidget* parent = nullptr);

    // The name field, trimmed.
    QString className() const;
    // The class as the preview shows it, under the trimmed name.
    MapStyleClass styleClass() const;

    void accept() override;

public slots:
    void pickClassColor();
    void pickPenColor();
    void pickBrushColor();
    void updatePreview();

private:
    bool pickColor(QColor& colour, QPushButton* button, const QString& title);

    QLineEdit* m_name;
    QPushButton* m_classColorButton;
    QPushButton* m_penColorButton;
    QComboBox* m_penStyle;
    QSpinBox* m_penWidth;
    QComboBox* m_brushStyle;
    QPushButton* m_brushColorButton;
    QFontComboBox* m_fontFamily;
    QSpinBox* m_fontSize;
    StylePreviewStrip* m_preview;
    MapStyleSheet m_sheet;
    QString m_givenName;
    QColor m_classColor;
    QColor m_penColor;
    QColor m_brushColor;
};
