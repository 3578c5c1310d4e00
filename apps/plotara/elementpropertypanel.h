#pragma once

#include "mapdocument.h"
#include "mapstylesheet.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class CoordinateEdit;
class CoordinateTableWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The properties of the group or element selected in the tree: read-only at
// first, changed through Edit, then Save or Discard. Each successful Save is one
// operation of the document (one undo step); the panel never changes the map itself.
class ElementPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    enum EditMode
    {
        View = 0,
        Edit = 1,
        Create = 2
    };
    enum Page
    {
        EmptyPage = 0,
        GroupPage = 1,
        PolyPage = 2,
        LabelPage = 3,
        SymbolPage = 4,
        ImagePage = 5
    };

    explicit ElementPropertyPanel(QWidget* parent = nullptr);

    void setDocument(MapDocument* document);
    // Keeps a copy; the style class box keeps its chosen name.
    void setStyleSheet(const MapStyleSheet& sheet);
    void clear();
    void showGroup(int groupRow);
    void showElement(int groupRow, MapElementKind kind, int row);
    // Opens the kind's page empty in create mode; false without a document or group.
    bool startNewElement(int groupRow, MapElementKind kind);
    bool beginEdit();
    void discardChanges();
    bool isEditing() const { return m_mode != View; }

    EditMode editMode() const { return m_mode; }
    int groupRow() const { return m_groupRow; }
    MapElementKind kind() const { return m_kind; }
    int row() const { return m_row; }
    int currentPage() const;

    // The coloured square shown before a style class name.
    static QIcon styleSwatchIcon(const QColor& color, bool defined);
    // The 33 symbol types, in the order of the symbol type box.
    static QStringList symbolTypes();

signals:
    void elementCommitted(int groupRow, MapElementKind kind, int row);
    void panelUpdated();
    void styleClassCreate();
    void styleClassDuplicate(QString name);
    void styleClassEdit(QString name);
    void styleClassDelete(QString name);

private slots:
    void editClicked();
    void saveClicked();
    void discardClicked();
    void browseImageFile();
    void reloadImagePreview();
    void polyTypeChanged();
    void dropStaleEdit();

private:
    QWidget* buildGroupPage();
    QWidget* buildPolyPage();
    QWidget* buildLabelPage();
    QWidget* buildSymbolPage();
    QWidget* buildImagePage();
    void setEditing(bool editing);
    void clearFields();
    void loadFromDocument();
    void rebuildStyleClassCombo(const QString& select);
    void collectGroup(QString& name, QString& styleClass) const;
    bool collectElement(MapElementData& element, QString& error) const;
    void setPolyKind(int kind);
    QString resolveImagePath(const QString& text) const;
    void updateImagePreview();
    void resetSelection();
    void showPageFor(MapElementKind kind);
    bool hasGroup(int groupRow) const;

    MapDocument* m_document = nullptr;
    MapStyleSheet m_styleSheet;
    QPixmap m_picture;
    EditMode m_mode = View;
    int m_groupRow = -1;
    MapElementKind m_kind = MapElementKind::Polyline;
    int m_row = -1;

    QStackedWidget* m_stack;
    QLineEdit* m_groupName;
    QComboBox* m_styleClass;
    QList<QToolButton*> m_styleButtons;
    QLabel* m_polyHeading;
    QComboBox* m_polyType;
    QLineEdit* m_polyName;
    CoordinateTableWidget* m_coordinates;
    QLineEdit* m_labelName;
    QLineEdit* m_caption;
    CoordinateEdit* m_labelCoordinate;
    QLineEdit* m_symbolName;
    QComboBox* m_symbolType;
    CoordinateEdit* m_symbolCoordinate;
    QLineEdit* m_imageName;
    QLineEdit* m_imageFile;
    QToolButton* m_browse;
    QLabel* m_imagePreview;
    CoordinateEdit* m_northWest;
    CoordinateEdit* m_southEast;
    QPushButton* m_edit;
    QPushButton* m_save;
    QPushButton* m_discard;
};
