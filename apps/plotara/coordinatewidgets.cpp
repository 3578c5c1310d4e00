/*
 * Lets the user enter geographic coordinates as text, either one in a line edit or a list in a
 * table with buttons. Input is parsed by parseCoordinateAnyStyle and valid values are shown as
 * degrees, minutes and seconds with hundredths. The table model also keeps rows that do not parse,
 * marked invalid, but hands out only the valid ones. Button slots change the model and then, where
 * needed, select the affected row. The model answers a change with changed(), from which the
 * widget refreshes its ring warning and its buttons.
 */
#include "coordinatewidgets.h"

#include "coordinatetext.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The same colour as the #ffcccc that CoordinateEdit uses in its style sheet; change both
// together.
const QColor kInvalidColor(0xff, 0xcc, 0xcc);

// The text is also what the user edits and what gets parsed again, so the style has to be one that
// parseCoordinateAnyStyle reads.
QString shownText(const QGeoCoordinate& coordinate)
{
    return formatCoordinate(coordinate, CoordinateTextStyle::DmsHundredths);
}

} // namespace

CoordinateEdit::CoordinateEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CoordinateEdit::updateValidityStyle);
}

// Parsed afresh from the text on each call. An invalid result is how callers learn that the text
// cannot be read.
QGeoCoordinate CoordinateEdit::coordinate() const
{
    return parseCoordinateAnyStyle(text().trimmed());
}

// An invalid coordinate empties the field. The text is rounded to hundredths of a second, about
// 0.3 m of latitude, so coordinate() may differ slightly from what was set.
void CoordinateEdit::setCoordinate(const QGeoCoordinate& coordinate)
{
    setText(coordinate.isValid() ? shownText(coordinate) : QString());
    // setText emits textChanged only if the text differs; this call sets the style in either case.
    updateValidityStyle();
}

// An empty field is acceptable and means no coordinate. Callers that need one must check
// coordinate().isValid() as well.
bool CoordinateEdit::isAcceptable() const
{
    return text().trimmed().isEmpty() || coordinate().isValid();
}

void CoordinateEdit::updateValidityStyle()
{
    setStyleSheet(isAcceptable() ? QString() : QStringLiteral("background: #ffcccc;"));
}

CoordinateTableModel::CoordinateTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Invalid rows are left out, so positions in this list need not match row numbers in the table.
QList<QGeoCoordinate> CoordinateTableModel::coordinates() const
{
    QList<QGeoCoordinate> out;
    for (const CoordinateRow& row : m_rows)
        if (row.valid)
            out.append(row.coordinate);
    return out;
}

// The rows are marked valid without a test, so callers should pass valid coordinates. The reset
// also makes attached views drop their selection.
void CoordinateTableModel::setCoordinates(const QList<QGeoCoordinate>& coordinates)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(coordinates.size());
    for (const QGeoCoordinate& coordinate : coordinates)
        m_rows.append({coordinate, true, QString()});
    endResetModel();
    emit changed();
}

// Gives -1 when no row is invalid.
int CoordinateTableModel::firstInvalidRow() const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (!m_rows.at(row).valid)
            return row;
    return -1;
}

// Also true for a table that has rows but no valid one.
bool CoordinateTableModel::hasNoCoordinates() const
{
    return std::none_of(m_rows.cbegin(), m_rows.cend(),
                        [](const CoordinateRow& row) { return row.valid; });
}

// Compares the first and last valid rows and ignores invalid ones around them. A, B, A is closed;
// A alone is not, because two entries are needed.
bool CoordinateTableModel::isClosed() const
{
    const QList<QGeoCoordinate> valid = coordinates();
    return valid.size() >= 2 && valid.first() == valid.last();
}

void CoordinateTableModel::appendEmptyRow()
{
    insertEmptyRow(int(m_rows.size()));
}

void CoordinateTableModel::insertEmptyRow(int row)
{
    // Out-of-range rows are clamped: with three rows, 7 becomes 3, which appends, and -2 becomes
    // 0.
    row = std::max(0, std::min(row, int(m_rows.size())));
    // Qt needs the begin call before the list changes and the end call after it, or views and
    // selections lose track of the rows.
    beginInsertRows({}, row, row);
    m_rows.insert(row, CoordinateRow());
    endInsertRows();
    emit changed();
}

void CoordinateTableModel::removeRowAt(int row)
{
    // A bad row is ignored without a signal, so changed() does mean that a row went away.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit changed();
}

void CoordinateTableModel::moveRowUp(int row)
{
    if (row <= 0 || row >= m_rows.size())
        return;
    beginMoveRows({}, row, row, {}, row - 1);
    m_rows.swapItemsAt(row, row - 1);
    endMoveRows();
    emit changed();
}

void CoordinateTableModel::moveRowDown(int row)
{
    if (row < 0 || row + 1 >= m_rows.size())
        return;
    // Qt counts the target in the list before the move and puts the row in front of it. To go from
    // 1 to 2, row 1 moves in front of 3; a target of row + 1 would be no move, which Qt refuses.
    beginMoveRows({}, row, row, {}, row + 2);
    m_rows.swapItemsAt(row, row + 1);
    endMoveRows();
    emit changed();
}

void CoordinateTableModel::reverseRows()
{
    // Nearly every row changes place, so this is a reset and not a series of moves. Views lose
    // their selection.
    beginResetModel();
    std::reverse(m_rows.begin(), m_rows.end());
    endResetModel();
    emit changed();
}

void CoordinateTableModel::appendFromText(const QString& text)
{
    // A run of breaks counts as one, so Windows line ends and blank lines give no extra rows. A
    // line of spaces is still a part.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QStringList parts = text.split(lineBreaks, Qt::SkipEmptyParts);
    // Without parts the inserted range would end before it starts, which beginInsertRows does not
    // allow.
    if (parts.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last row is inclusive: three lines added to four rows take rows 4 to 6.
    beginInsertRows({}, first, first + int(parts.size()) - 1);
    for (const QString& part : parts) {
        CoordinateRow row;
        row.text = part.trimmed();
        // A line that does not parse still becomes a row, marked invalid with its text kept, so
        // the user can correct it.
        row.valid = parseCoordinateText(row.text, row.coordinate);
        m_rows.append(row);
    }
    endInsertRows();
    emit changed();
}

// Leaves out untouched on failure. After a failed edit the row therefore still holds its old
// coordinate, hidden by its cleared valid flag.
bool CoordinateTableModel::parseCoordinateText(const QString& text, QGeoCoordinate& out)
{
    const QGeoCoordinate parsed = parseCoordinateAnyStyle(text.trimmed());
    if (!parsed.isValid())
        return false;
    out = parsed;
    return true;
}

// A flat table: only the root has rows, so a valid parent index reports none.
int CoordinateTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CoordinateTableModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CoordinateTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CoordinateRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return row.valid ? QVariant() : QVariant(kInvalidColor);
    // Display and edit share one text. An invalid row gives back what was typed, so the user can
    // correct it instead of starting again. Committing a valid cell stores the rounded value
    // shown.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.valid ? shownText(row.coordinate) : row.text;
    default:
        return {};
    }
}

bool CoordinateTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    const QString text = value.toString().trimmed();
    // Clearing a cell leaves the row as it was; rows are deleted through removeRowAt.
    if (text.isEmpty())
        return false;
    CoordinateRow& row = m_rows[index.row()];
    if (parseCoordinateText(text, row.coordinate)) {
        row.valid = true;
        // A valid row is shown from its coordinate, so the old text is no longer needed.
        row.text.clear();
    } else {
        row.valid = false;
        row.text = text;
    }
    emit dataChanged(index, index);
    emit changed();
    // Text that does not parse is stored too, so it also counts as a successful edit.
    return true;
}

// The editable flag lets a view open its cell editor, including the one that makeCurrent asks for.
Qt::ItemFlags CoordinateTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

// CoordinateTableWidget hides its horizontal header, so this title does not appear there.
QVariant CoordinateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Coordinate (DDMMSS.SS[N|S]DDDMMSS.SS[E|W])");
    return {};
}

CoordinateTableWidget::CoordinateTableWidget(QWidget* parent)
    : QWidget(parent), m_model(new CoordinateTableModel(this)), m_view(new QTableView(this))
{
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    m_view->horizontalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setShowGrid(true);
    const int rowHeight = m_view->fontMetrics().height() + 10;
    m_view->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);

    // setModel installs a new selection model, so this has to follow it; another setModel call
    // would need the connection made again.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CoordinateTableWidget::updateButtons);
    // One signal covers inserts, removals, moves and edits, so the slots that change the model
    // need not refresh the warning themselves.
    connect(m_model, &CoordinateTableModel::changed, this, [this] {
        updateRingWarning();
        updateButtons();
    });

    // Creates a button and connects it to a member function of this widget. The small minimum
    // width with an expanding policy lets the buttons share a narrow panel.
    auto button = [this](const QString& text, const char* icon, const QString& tip,
                         void (CoordinateTableWidget::*slot)()) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setIcon(QIcon(QStringLiteral(":/resource/icons/bootstrap/%1.svg").arg(icon)));
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(32);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    m_append = button(tr("Append"), "plus-lg", tr("Append a coordinate at the end"),
                      &CoordinateTableWidget::addRow);
    m_insert =
        button(tr("Insert"), "plus-square", tr("Insert a coordinate before the selected row"),
               &CoordinateTableWidget::insertRow);
    m_remove = button(tr("Remove"), "x-square", QString(), &CoordinateTableWidget::removeRow);
    m_up = button(tr("Up"), "arrow-up", QString(), &CoordinateTableWidget::moveUp);
    m_down = button(tr("Down"), "arrow-down", QString(), &CoordinateTableWidget::moveDown);
    m_reverse =
        button(tr("Reverse"), "arrow-down-up", QString(), &CoordinateTableWidget::reverseRows);
    m_paste = button(tr("Paste"), "clipboard-plus", tr("Paste coordinates, one per line"),
                     &CoordinateTableWidget::pasteCoordinates);

    auto* grid = new QGridLayout;
    grid->addWidget(m_append, 0, 0);
    grid->addWidget(m_insert, 0, 1);
    grid->addWidget(m_remove, 0, 2);
    // The first line has only three buttons, so a spacer fills the fourth column above Paste.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addWidget(m_up, 1, 0);
    grid->addWidget(m_down, 1, 1);
    grid->addWidget(m_reverse, 1, 2);
    grid->addWidget(m_paste, 1, 3);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);

    m_warning = new QLabel(this);
    m_warning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_warning->setStyleSheet(QStringLiteral("color: #b8860b;"));
    // The panel may be narrower than the sentence.
    m_warning->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives spare height to the table, while warning and buttons keep theirs.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_warning);
    layout->addLayout(grid);

    // No signal has set the initial state yet. These calls use the label and all the buttons, so
    // they come after those exist.
    updateRingWarning();
    updateButtons();
}

void CoordinateTableWidget::setCoordinates(const QList<QGeoCoordinate>& coordinates)
{
    m_model->setCoordinates(coordinates);
    updateRingWarning();
    updateButtons();
}

// A view can keep a current index while nothing is selected, so both are checked. The result is -1
// unless a row is selected.
int CoordinateTableWidget::currentRow() const
{
    if (!m_view->selectionModel()->hasSelection())
        return -1;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Both flags are needed: the widget's one governs the buttons, the model's one governs editing in
// the cells.
void CoordinateTableWidget::setEditable(bool editable)
{
    m_editable = editable;
    m_model->setEditable(editable);
    updateButtons();
}

QString CoordinateTableWidget::ringWarning() const
{
    return m_warning->text();
}

// Makes the row current and selected at once, because currentRow() asks for both. The row must
// already be in the model.
void CoordinateTableWidget::makeCurrent(int row, bool edit)
{
    const QModelIndex index = m_model->index(row, 0);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    if (edit)
        m_view->edit(index);
}

void CoordinateTableWidget::addRow()
{
    m_model->appendEmptyRow();
    makeCurrent(m_model->rowCount() - 1, true);
}

void CoordinateTableWidget::insertRow()
{
    const int current = currentRow();
    // Without a selection the new row goes to the end. Otherwise it takes the selected row's
    // number and pushes that row down.
    const int row = current >= 0 ? current : m_model->rowCount();
    m_model->insertEmptyRow(row);
    makeCurrent(row, true);
}

void CoordinateTableWidget::removeRow()
{
    const int row = currentRow();
    if (row >= 0)
        m_model->removeRowAt(row);
    updateButtons();
}

void CoordinateTableWidget::moveUp()
{
    const int row = currentRow();
    if (row <= 0)
        return;
    m_model->moveRowUp(row);
    // The moved coordinate stays selected, so repeated clicks carry it further up.
    makeCurrent(row - 1, false);
}

void CoordinateTableWidget::moveDown()
{
    const int row = currentRow();
    // The last row cannot move down, and row + 1 would not exist for makeCurrent.
    if (row < 0 || row + 1 >= m_model->rowCount())
        return;
    m_model->moveRowDown(row);
    makeCurrent(row + 1, false);
}

void CoordinateTableWidget::reverseRows()
{
    // The model reset clears the selection without a selectionChanged signal. The changed() that
    // follows disables Remove, Up and Down until a row is picked again.
    m_model->reverseRows();
}

void CoordinateTableWidget::pasteCoordinates()
{
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // Pasted rows go to the end, whatever row is selected.
    if (!text.isEmpty())
        m_model->appendFromText(text);
}

void CoordinateTableWidget::updateRingWarning()
{
    // A table without valid coordinates gets no warning. A single coordinate does, since
    // isClosed() needs two.
    if (m_model->hasNoCoordinates() || m_model->isClosed())
        m_warning->clear();
    else
        m_warning->setText(
            tr("Ring is not closed: the last coordinate differs from the first one."));
}

// Follows three things: the editable flag, the selected row and the row count. With three rows and
// the last selected, Up is on and Down is off; with no selection, r is -1 and Remove, Up and Down
// are off.
void CoordinateTableWidget::updateButtons()
{
    const int r = currentRow();
    const int n = m_model->rowCount();
    m_append->setEnabled(m_editable);
    m_insert->setEnabled(m_editable);
    m_paste->setEnabled(m_editable);
    m_remove->setEnabled(m_editable && r >= 0);
    m_up->setEnabled(m_editable && r > 0);
    m_down->setEnabled(m_editable && r >= 0 && r < n - 1);
    m_reverse->setEnabled(m_editable && n > 1);
}
