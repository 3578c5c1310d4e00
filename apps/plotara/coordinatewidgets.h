#pragma once

#include <QAbstractTableModel>
#include <QGeoCoordinate>
#include <QLineEdit>
#include <QList>
#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

// A one-line coordinate field. Text that does not parse stays, marked light
// red, so the user can correct it; the owner refuses to save meanwhile.
class CoordinateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CoordinateEdit(QWidget* parent = nullptr);

    // Invalid for an empty or unparsable text.
    QGeoCoordinate coordinate() const;
    // An invalid coordinate empties the field.
    void setCoordinate(const QGeoCoordinate& coordinate);
    // True for an empty field too: callers that need a coordinate test that.
    bool isAcceptable() const;
    void updateValidityStyle();
};

// One row of a coordinate list: the parsed position, or the text that did not parse.
struct CoordinateRow
{
    QGeoCoordinate coordinate;
    bool valid = false;
    QString text;
};

// The editable coordinate list of one polyline or polygon.
class CoordinateTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CoordinateTableModel(QObject* parent = nullptr);

    // The coordinates of the valid rows, in order.
    QList<QGeoCoordinate> coordinates() const;
    void setCoordinates(const QList<QGeoCoordinate>& coordinates);
    bool hasInvalidRows() const { return firstInvalidRow() >= 0; }
    int firstInvalidRow() const;
    bool hasNoCoordinates() const;
    // At least two valid rows, and the first valid coordinate equals the last.
    bool isClosed() const;
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    void appendEmptyRow();
    void insertEmptyRow(int row);
    void removeRowAt(int row);
    void moveRowUp(int row);
    void moveRowDown(int row);
    void reverseRows();
    // Appends one row per non-empty line (LF, CRLF and blank lines all separate).
    void appendFromText(const QString& text);
    static bool parseCoordinateText(const QString& text, QGeoCoordinate& out);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void changed();

private:
    QList<CoordinateRow> m_rows;
    bool m_editable = true;
};

// A table of coordinates with its seven row tools and a warning when the list
// does not form a closed ring.
class CoordinateTableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CoordinateTableWidget(QWidget* parent = nullptr);

    void setCoordinates(const QList<QGeoCoordinate>& coordinates);
    QList<QGeoCoordinate> coordinates() const { return m_model->coordinates(); }
    bool hasInvalidRows() const { return m_model->hasInvalidRows(); }
    int firstInvalidRow() const { return m_model->firstInvalidRow(); }
    bool isClosed() const { return m_model->isClosed(); }
    // The current row while there is a selection, else -1.
    int currentRow() const;
    void setEditable(bool editable);

    CoordinateTableModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QString ringWarning() const;

private slots:
    void addRow();
    void insertRow();
    void removeRow();
    void moveUp();
    void moveDown();
    void reverseRows();
    void pasteCoordinates();

private:
    void updateRingWarning();
    void updateButtons();
    void makeCurrent(int row, bool edit);

    CoordinateTableModel* m_model;
    QTableView* m_view;
    QToolButton* m_append;
    QToolButton* m_insert;
    QToolButton* m_remove;
    QToolButton* m_up;
    QToolButton* m_down;
    QToolButton* m_reverse;
    QToolButton* m_paste;
    QLabel* m_warning;
    bool m_editable = true;
};
