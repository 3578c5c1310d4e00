/*
 * Shows and edits one group or one map element of a MapDocument, using a stack with one form page
 * per sort of item. Selecting something sets the group row, kind and row, switches the page, and
 * then fills the fields from the document. Edits live in the widgets alone until saving collects
 * and checks them and hands one change to the document. A mode of View, Edit or Create decides
 * which controls are enabled and what Save and Discard do. The page must be set before the fields
 * are loaded or the buttons updated, because both steps read the current stack index.
 */
#include "elementpropertypanel.h"

#include "coordinatewidgets.h"
#include "prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The leading line break puts the hint on its own line when it is appended to an error sentence.
const QString kCoordinateHint = QStringLiteral("\nExpected format: DDMMSS.SS[N|S]DDDMMSS.SS[E|W]");

// The row comes back without a parent, so the caller has to add it to a layout, which then owns
// it. Zero margins keep it flush with the neighbouring fields.
QHBoxLayout* bareRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

// Returns the same pointer with its concrete type, so a widget can be created, named and assigned
// in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// isAcceptable() is true for an empty field as well, so the text test is what makes the coordinate
// mandatory.
bool hasCoordinate(const CoordinateEdit* edit)
{
    return edit->isAcceptable() && !edit->text().trimmed().isEmpty();
}

} // namespace

// Yields "default" plus four variants for each of eight bases, 33 names in all; "wpt" gives wpt,
// wpt-compulsory, wpt-flyover and wpt-compulsory-flyover. Each name doubles as the combo box data
// and as part of an icon path, so changing one affects both. "default" has to stay first because
// clearFields() selects index 0.
QStringList ElementPropertyPanel::symbolTypes()
{
    QStringList types{QStringLiteral("default")};
    for (const char* base : {"wpt", "int", "vfr", "ndb", "vor", "vordme", "tacan", "vortac"}) {
        const QString name = QLatin1String(base);
        types << name << name + QStringLiteral("-compulsory") << name + QStringLiteral("-flyover")
              << name + QStringLiteral("-compulsory-flyover");
    }
    return types;
}

ElementPropertyPanel::ElementPropertyPanel(QWidget* parent) : QWidget(parent)
{
    // The order of the addWidget() calls fixes the page indices, and the page constants passed to
    // setCurrentIndex() must match it.
    m_stack = named(new QStackedWidget(this), "stkPages");
    m_stack->addWidget(new QWidget(m_stack));
    m_stack->addWidget(buildGroupPage());
    m_stack->addWidget(buildPolyPage());
    m_stack->addWidget(buildLabelPage());
    m_stack->addWidget(buildSymbolPage());
    m_stack->addWidget(buildImagePage());

    m_edit = named(new QPushButton(tr("Edit"), this), "btnEdit");
    m_save = named(new QPushButton(tr("Save"), this), "btnSave");
    m_discard = named(new QPushButton(tr("Discard"), this), "btnDiscard");
    connect(m_edit, &QPushButton::clicked, this, &ElementPropertyPanel::editClicked);
    connect(m_save, &QPushButton::clicked, this, &ElementPropertyPanel::saveClicked);
    connect(m_discard, &QPushButton::clicked, this, &ElementPropertyPanel::discardClicked);
    auto* buttons = bareRow();
    buttons->addWidget(m_edit);
    buttons->addWidget(m_save);
    buttons->addWidget(m_discard);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);

    // This has to come after all pages and buttons are built, since these two calls touch the
    // editors of every page and the three buttons.
    clearFields();
    setEditing(false);
}

QWidget* ElementPropertyPanel::buildGroupPage()
{
    auto* page = new QWidget(m_stack);
    auto* form = new QFormLayout(page);
    m_groupName = named(new QLineEdit(page), "edtGroupName");
    m_styleClass = named(new QComboBox(page), "cmbStyleClass");
    m_styleClass->setEditable(false);
    form->addRow(tr("Name:"), m_groupName);
    form->addRow(tr("Style Class:"), m_styleClass);

    struct Button
    {
        QString text;
        const char* icon;
        QString tip;
        const char* name;
    };
    // The order matters: the connections below address the buttons by position, 0 for New up to 3
    // for Delete.
    const Button table[] = {
        {tr("New"), "plus-square", tr("Create a new style class"), "btnClassNew"},
        {tr("Copy"), "copy", tr("Duplicate the selected style class"), "btnClassCopy"},
        {tr("Edit"), "pencil", tr("Edit the selected style class"), "btnClassEdit"},
        {tr("Delete"), "trash", tr("Delete the selected style class"), "btnClassDelete"},
    };
    auto* row = bareRow();
    for (const Button& b : table) {
        auto* button = named(new QToolButton(page), b.name);
        button->setText(b.text);
        button->setIcon(QIcon(QStringLiteral(":/resource/icons/bootstrap/%1.svg").arg(b.icon)));
        button->setToolTip(b.tip);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->addWidget(button);
        m_styleButtons.append(button);
    }
    row->addStretch();
    form->addRow(row);
    // Reads the selection when a button is clicked, not when the connection is made. It returns
    // the item data, so an entry shown as "(undefined) x" yields x, and "(none)" yields an empty
    // name.
    auto chosen = [this] { return m_styleClass->currentData().toString(); };
    connect(m_styleButtons[0], &QToolButton::clicked, this,
            &ElementPropertyPanel::styleClassCreate);
    connect(m_styleButtons[1], &QToolButton::clicked, this,
            [this, chosen] { emit styleClassDuplicate(chosen()); });
    connect(m_styleButtons[2], &QToolButton::clicked, this,
            [this, chosen] { emit styleClassEdit(chosen()); });
    connect(m_styleButtons[3], &QToolButton::clicked, this,
            [this, chosen] { emit styleClassDelete(chosen()); });
    return page;
}

QWidget* ElementPropertyPanel::buildPolyPage()
{
    auto* page = new QWidget(m_stack);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    m_polyHeading = named(new QLabel(tr("Polyline"), page), "lblPolyHeading");
    m_polyHeading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_polyType = named(new QComboBox(page), "cmbPolyType");
    // The data values 0 and 1 are cast to MapElementKind in collectElement(), so they must stay
    // equal to the values of Polyline and Polygon.
    m_polyType->addItem(tr("Polyline"), 0);
    m_polyType->addItem(tr("Polygon"), 1);
    // Connected after the items are added, because the first item put into an empty combo box
    // moves its index from -1 to 0 and emits this signal.
    connect(m_polyType, &QComboBox::currentIndexChanged, this,
            &ElementPropertyPanel::polyTypeChanged);
    m_polyName = named(new QLineEdit(page), "edtPolyName");
    m_coordinates = named(new CoordinateTableWidget(page), "tblCoordinates");
    grid->addWidget(m_polyHeading, 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Type:"), page), 1, 0);
    grid->addWidget(m_polyType, 1, 1);
    grid->addWidget(new QLabel(tr("Name:"), page), 2, 0);
    grid->addWidget(m_polyName, 2, 1);
    grid->addWidget(new QLabel(tr("Coordinates:"), page), 3, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_coordinates, 3, 1);
    return page;
}

// The form sits in an outer vertical layout whose trailing stretch takes the spare height, which
// keeps the rows together at the top.
QWidget* ElementPropertyPanel::buildLabelPage()
{
    auto* page = new QWidget(m_stack);
    auto* outer = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_labelName = named(new QLineEdit(page), "edtLabelName");
    m_caption = named(new QLineEdit(page), "edtCaption");
    m_labelCoordinate = named(new CoordinateEdit(page), "edtLabelCoordinate");
    form->addRow(tr("Name:"), m_labelName);
    form->addRow(tr("Caption:"), m_caption);
    form->addRow(tr("Coordinate:"), m_labelCoordinate);
    outer->addLayout(form);
    outer->addStretch();
    return page;
}

QWidget* ElementPropertyPanel::buildSymbolPage()
{
    auto* page = new QWidget(m_stack);
    auto* outer = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_symbolName = named(new QLineEdit(page), "edtSymbolName");
    m_symbolType = named(new QComboBox(page), "cmbSymbolType");
    m_symbolType->setEditable(false);
    // The type is stored as item data as well as text, because loading and saving go by the data.
    // A type missing from this list is added later by loadFromDocument().
    for (const QString& type : symbolTypes())
        m_symbolType->addItem(QIcon(QStringLiteral(":/resource/local/map-%1.svg").arg(type)), type,
                              type);
    m_symbolCoordinate = named(new CoordinateEdit(page), "edtSymbolCoordinate");
    form->addRow(tr("Name:"), m_symbolName);
    form->addRow(tr("Symbol Type:"), m_symbolType);
    form->addRow(tr("Coordinate:"), m_symbolCoordinate);
    outer->addLayout(form);
    outer->addStretch();
    return page;
}

QWidget* ElementPropertyPanel::buildImagePage()
{
    auto* page = new QWidget(m_stack);
    auto* outer = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_imageName = named(new QLineEdit(page), "edtImageName");
    m_imageFile = named(new QLineEdit(page), "edtImageFile");
    m_browse = named(new QToolButton(page), "btnBrowse");
    m_browse->setText(tr("Browse..."));
    // Typing and browsing both reach the preview through this signal. Code that fills the field
    // from the document blocks it and sets the picture itself.
    connect(m_imageFile, &QLineEdit::textChanged, this, &ElementPropertyPanel::reloadImagePreview);
    connect(m_browse, &QToolButton::clicked, this, &ElementPropertyPanel::browseImageFile);
    auto* fileRow = bareRow();
    fileRow->addWidget(m_imageFile, 1);
    fileRow->addWidget(m_browse);
    m_imagePreview = named(new QLabel(page), "lblImagePreview");
    // Keeps room for a picture while the label is empty; updateImagePreview() scales to the size
    // of the label.
    m_imagePreview->setMinimumHeight(120);
    m_imagePreview->setAlignment(Qt::AlignCenter);
    m_imagePreview->setFrameShape(QFrame::StyledPanel);
    m_northWest = named(new CoordinateEdit(page), "edtNorthWest");
    m_southEast = named(new CoordinateEdit(page), "edtSouthEast");
    form->addRow(tr("Name:"), m_imageName);
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Preview:"), m_imagePreview);
    form->addRow(tr("Northwest:"), m_northWest);
    form->addRow(tr("Southeast:"), m_southEast);
    outer->addLayout(form);
    outer->addStretch();
    return page;
}

int ElementPropertyPanel::currentPage() const
{
    return m_stack->currentIndex();
}

// Also covers a null document and the row -1 that stands for no selection, so callers may pass
// m_groupRow unchecked.
bool ElementPropertyPanel::hasGroup(int groupRow) const
{
    return m_document && groupRow >= 0 && groupRow < m_document->groupCount();
}

// The rows of -1 are what mark the selection as empty; the kind is just a valid filler value.
void ElementPropertyPanel::resetSelection()
{
    m_mode = View;
    m_groupRow = -1;
    m_kind = MapElementKind::Polyline;
    m_row = -1;
}

// Polylines and polygons share a page, which is why the type can be switched during an edit
// without changing pages.
void ElementPropertyPanel::showPageFor(MapElementKind kind)
{
    switch (kind) {
    case MapElementKind::Polyline:
    case MapElementKind::Polygon:
        m_stack->setCurrentIndex(PolyPage);
        break;
    case MapElementKind::Label:
        m_stack->setCurrentIndex(LabelPage);
        break;
    case MapElementKind::Symbol:
        m_stack->setCurrentIndex(SymbolPage);
        break;
    case MapElementKind::Image:
        m_stack->setCurrentIndex(ImagePage);
        break;
    default:
        m_stack->setCurrentIndex(EmptyPage);
    }
}

void ElementPropertyPanel::setDocument(MapDocument* document)
{
    // Drops every connection from the old document to this panel. Without it, a former document
    // could still end an edit, and setting the same document twice would connect the slots twice.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        // An undo or redo that adds or removes rows while an edit is open
        // would leave the edit pointing at another element, or at none: the
        // edit ends instead of saving over the wrong place.
        for (auto signal : {&MapDocument::groupInserted, &MapDocument::groupRemoved})
            connect(m_document, signal, this, &ElementPropertyPanel::dropStaleEdit);
        // A separate loop, as all signals in one braced list must have the same member pointer
        // type for auto to deduce.
        for (auto signal : {&MapDocument::elementInserted, &MapDocument::elementRemoved})
            connect(m_document, signal, this, &ElementPropertyPanel::dropStaleEdit);
    }
    // Runs after the pointer is replaced, because the old rows mean nothing in the new document
    // and setEditing() reads m_document.
    clear();
}

// saveClicked() leaves edit mode before it adds or converts an element, so the row signals of its
// own change return early here and do not clear the panel.
void ElementPropertyPanel::dropStaleEdit()
{
    if (!isEditing())
        return;
    clear();
    emit panelUpdated();
}

// Keeps the chosen class across the rebuild, even during an edit. If the new sheet lacks it, say
// "runway", the box shows "(undefined) runway" with the data still "runway", and saving writes
// that name back unchanged.
void ElementPropertyPanel::setStyleSheet(const MapStyleSheet& sheet)
{
    m_styleSheet = sheet;
    rebuildStyleClassCombo(m_styleClass->currentData().toString());
}

void ElementPropertyPanel::clear()
{
    resetSelection();
    clearFields();
    // The page changes before setEditing(), which would otherwise still see the old page and
    // enable the Edit button.
    m_stack->setCurrentIndex(EmptyPage);
    setEditing(false);
}

// Any open edit is dropped without being saved or asked about. A row outside the document empties
// the panel.
void ElementPropertyPanel::showGroup(int groupRow)
{
    if (!hasGroup(groupRow)) {
        clear();
        return;
    }
    m_mode = View;
    m_groupRow = groupRow;
    m_kind = MapElementKind::Polyline;
    m_row = -1;
    // Clearing first matters because loadFromDocument() fills just the current page and would
    // leave old values on the others.
    clearFields();
    m_stack->setCurrentIndex(GroupPage);
    loadFromDocument();
    setEditing(false);
}

// The row counts within its kind, not across the whole group: with three labels, rows 0 to 2 are
// shown and row 3 clears the panel. An open edit is dropped, as in showGroup().
void ElementPropertyPanel::showElement(int groupRow, MapElementKind kind, int row)
{
    if (!hasGroup(groupRow) || row < 0 ||
        row >= m_document->group(groupRow).elementCount(int(kind))) {
        clear();
        return;
    }
    m_mode = View;
    m_groupRow = groupRow;
    m_kind = kind;
    m_row = row;
    clearFields();
    showPageFor(kind);
    loadFromDocument();
    setEditing(false);
}

// Nothing is added to the document until Save; the row of -1 says that the element does not exist
// yet. On a bad group row it returns false and leaves the panel as it was.
bool ElementPropertyPanel::startNewElement(int groupRow, MapElementKind kind)
{
    if (!hasGroup(groupRow))
        return false;
    // Set before setEditing(true), which turns View into Edit but leaves Create alone.
    m_mode = Create;
    m_groupRow = groupRow;
    m_kind = kind;
    m_row = -1;
    clearFields();
    showPageFor(kind);
    // clearFields() has reset the type box to polyline, so a new polygon must select its type
    // again.
    if (kind == MapElementKind::Polyline || kind == MapElementKind::Polygon)
        setPolyKind(int(kind));
    setEditing(true);
    return true;
}

// Refuses when an edit or a creation is already open, so a creation cannot turn into an edit of
// row -1.
bool ElementPropertyPanel::beginEdit()
{
    if (!m_document || m_mode != View || m_stack->currentIndex() == EmptyPage)
        return false;
    setEditing(true);
    return true;
}

void ElementPropertyPanel::editClicked()
{
    beginEdit();
}

// Takes the same path as the Discard button, so it does nothing when no edit is open.
void ElementPropertyPanel::discardChanges()
{
    discardClicked();
}

// Passing false always ends in View, while passing true keeps a running Create. It changes neither
// fields nor selection, so callers load or clear those themselves.
void ElementPropertyPanel::setEditing(bool editing)
{
    if (!editing)
        m_mode = View;
    else if (m_mode == View)
        m_mode = Edit;

    const QList<QWidget*> editors = {m_groupName,  m_styleClass, m_polyType,         m_polyName,
                                     m_labelName,  m_caption,    m_labelCoordinate,  m_symbolName,
                                     m_symbolType, m_imageName,  m_symbolCoordinate, m_imageFile,
                                     m_browse,     m_northWest,  m_southEast};
    for (QWidget* editor : editors)
        editor->setEnabled(editing);
    for (QToolButton* button : std::as_const(m_styleButtons))
        button->setEnabled(editing);
    // The table gets its own switch in place of setEnabled(), since its row tools depend on it
    // too.
    m_coordinates->setEditable(editing);

    // Edit needs a document and a page with content, so callers set both before calling this.
    m_edit->setEnabled(!editing && m_document && m_stack->currentIndex() != EmptyPage);
    m_save->setEnabled(editing);
    m_discard->setEnabled(editing);
}

// Resets the editors of all pages, not just the visible one, and leaves mode, selection and page
// untouched.
void ElementPropertyPanel::clearFields()
{
    m_groupName->clear();
    rebuildStyleClassCombo(QString());
    m_polyName->clear();
    m_coordinates->setCoordinates({});
    setPolyKind(0);
    m_labelName->clear();
    m_caption->clear();
    m_labelCoordinate->setCoordinate(QGeoCoordinate());
    m_symbolName->clear();
    m_symbolType->setCurrentIndex(0);
    m_symbolCoordinate->clear();
    m_imageName->clear();
    {
        // Without the blocker, clearing the text would run reloadImagePreview(); the picture and
        // preview are reset explicitly below instead.
        const QSignalBlocker blocker(m_imageFile);
        m_imageFile->clear();
    }
    m_picture = QPixmap();
    updateImagePreview();
    m_northWest->clear();
    m_southEast->clear();
}

// The current page picks the branch, and the kind must agree with it. If the group or row is not
// there, the fields keep what they hold, so callers showing another item clear them first.
void ElementPropertyPanel::loadFromDocument()
{
    if (!hasGroup(m_groupRow))
        return;
    const MapGroup& group = m_document->group(m_groupRow);
    const int kind = int(m_kind);
    const bool inKind = m_row >= 0 && m_row < group.elementCount(kind);
    switch (m_stack->currentIndex()) {
    case GroupPage:
        m_groupName->setText(group.name);
        rebuildStyleClassCombo(group.styleClass);
        break;
    case PolyPage:
        if (m_kind == MapElementKind::Polyline && inKind) {
            m_polyName->setText(group.polylines.at(m_row).name);
            m_coordinates->setCoordinates(group.polylines.at(m_row).coordinates);
            setPolyKind(0);
        } else if (m_kind == MapElementKind::Polygon && inKind) {
            m_polyName->setText(group.polygons.at(m_row).name);
            m_coordinates->setCoordinates(group.polygons.at(m_row).coordinates);
            setPolyKind(1);
        }
        break;
    case LabelPage:
        if (m_kind == MapElementKind::Label && inKind) {
            const MapLabel& label = group.labels.at(m_row);
            m_labelName->setText(label.name);
            m_caption->setText(label.caption);
            m_labelCoordinate->setCoordinate(label.coordinate);
        }
        break;
    case SymbolPage:
        if (m_kind == MapElementKind::Symbol && inKind) {
            const MapSymbol& symbol = group.symbols.at(m_row);
            m_symbolName->setText(symbol.name);
            int index = m_symbolType->findData(symbol.type, Qt::UserRole,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
            // Keeps a type the list does not know. The match is case sensitive, so "VOR" does not
            // find "vor"; it is added as "(unknown) VOR" with the data "VOR", and saving writes it
            // back unaltered. The entry stays in the box, so loading that type again finds it.
            if (index < 0) {
                m_symbolType->addItem(tr("(unknown) %1").arg(symbol.type), symbol.type);
                index = m_symbolType->count() - 1;
            }
            m_symbolType->setCurrentIndex(index);
            m_symbolCoordinate->setCoordinate(symbol.coordinate);
        }
        break;
    case ImagePage:
        if (m_kind == MapElementKind::Image && inKind) {
            const MapImage& image = group.images.at(m_row);
            m_imageName->setText(image.name);
            {
                // Blocked because the signal would load the file from disk just before the picture
                // is replaced below.
                const QSignalBlocker blocker(m_imageFile);
                m_imageFile->setText(image.file);
            }
            m_picture = image.pixmap;
            // The picture held by the document wins; the disk is read just when there is none. A
            // failed load leaves the picture null and the preview empty.
            if (m_picture.isNull() && !image.file.isEmpty())
                m_picture.load(resolveImagePath(image.file));
            updateImagePreview();
            m_northWest->setCoordinate(image.northWest);
            m_southEast->setCoordinate(image.southEast);
        }
        break;
    default:
        break;
    }
}

QIcon ElementPropertyPanel::styleSwatchIcon(const QColor& color, bool defined)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::gray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // An undefined class gets a fixed yellow, whatever colour is passed in.
    painter.setBrush(defined ? color : QColor(0xff, 0xeb, 0x3b));
    // With a pen one pixel wide, this outline covers pixels 1 to 14 of the 16, leaving a
    // transparent margin of one pixel on each side.
    painter.drawRect(1, 1, 13, 13);
    painter.end();
    return QIcon(pixmap);
}

// Rebuilds the list as "(none)", then the classes of the sheet, then the wanted class if the sheet
// lacks it. The signals are blocked because clearing and refilling would report index changes the
// user did not make.
void ElementPropertyPanel::rebuildStyleClassCombo(const QString& select)
{
    const QSignalBlocker blocker(m_styleClass);
    m_styleClass->clear();
    m_styleClass->addItem(tr("(none)"), QString());
    for (const QString& name : m_styleSheet.classNames())
        m_styleClass->addItem(styleSwatchIcon(m_styleSheet.styleClass(name).color, true), name,
                              name);
    if (!select.isEmpty() && !m_styleSheet.contains(select))
        m_styleClass->addItem(styleSwatchIcon(Qt::black, false), tr("(undefined) %1").arg(select),
                              select);
    int index = select.isEmpty()
                    ? -1
                    : m_styleClass->findData(select, Qt::UserRole,
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Index 0 is "(none)", which is selected for an empty name.
    m_styleClass->setCurrentIndex(index < 0 ? 0 : index);
}

void ElementPropertyPanel::collectGroup(QString& name, QString& styleClass) const
{
    name = m_groupName->text().trimmed();
    // Taken from the data, not the text, so the "(undefined)" prefix never ends up in the
    // document.
    styleClass = m_styleClass->currentData().toString();
}

// Checks the fields and builds the element without touching the document. On false, error holds
// the text for the user and the element must not be used.
bool ElementPropertyPanel::collectElement(MapElementData& element, QString& error) const
{
    element.kind = m_kind;
    const QString invalidCoordinate = tr("The coordinate is invalid.") + kCoordinateHint;
    switch (m_kind) {
    case MapElementKind::Polyline:
    case MapElementKind::Polygon:
        if (m_coordinates->hasInvalidRows()) {
            // Rows count from 0 internally and from 1 for the user, so a bad row 2 is reported as
            // row 3.
            error =
                tr("Row %1 is not a valid coordinate.").arg(m_coordinates->firstInvalidRow() + 1);
            return false;
        }
        // The kind comes from the type box and may differ from m_kind; saveClicked() takes that
        // difference as a request to convert the element.
        element.kind = MapElementKind(m_polyType->currentData().toInt());
        if (element.kind == MapElementKind::Polygon)
            element.polygon = {m_polyName->text().trimmed(), m_coordinates->coordinates()};
        else
            element.polyline = {m_polyName->text().trimmed(), m_coordinates->coordinates()};
        return true;
    case MapElementKind::Symbol:
        if (!hasCoordinate(m_symbolCoordinate)) {
            error = invalidCoordinate;
            return false;
        }
        element.symbol = {m_symbolName->text().trimmed(), m_symbolType->currentData().toString(),
                          m_symbolCoordinate->coordinate()};
        return true;
    case MapElementKind::Label:
        if (!hasCoordinate(m_labelCoordinate)) {
            error = invalidCoordinate;
            return false;
        }
        // The caption is kept exactly as typed, while the name loses its outer spaces.
        element.label = {m_labelName->text().trimmed(), m_caption->text(),
                         m_labelCoordinate->coordinate()};
        return true;
    case MapElementKind::Image: {
        const QString file = m_imageFile->text().trimmed();
        if (file.isEmpty()) {
            error = tr("The image file is not set.");
            return false;
        }
        // A missing file is accepted as long as the picture from the document is still held. Once
        // the path is edited, reloadImagePreview() has emptied m_picture, so a path that leads
        // nowhere is refused here.
        if (!QFileInfo::exists(resolveImagePath(file)) && m_picture.isNull()) {
            error = tr("The image file \"%1\" does not exist.").arg(file);
            return false;
        }
        // A file that is there but holds no picture would be stored as an
        // image that no display can draw.
        if (m_picture.isNull()) {
            error = tr("The image file \"%1\" is not a picture.").arg(file);
            return false;
        }
        if (!hasCoordinate(m_northWest) || !hasCoordinate(m_southEast)) {
            error = tr("The corner coordinates are invalid.") + kCoordinateHint;
            return false;
        }
        element.image = {m_imageName->text().trimmed(), file, m_picture, m_northWest->coordinate(),
                         m_southEast->coordinate()};
        return true;
    }
    }
    return false;
}

void ElementPropertyPanel::saveClicked()
{
    if (!m_document || !isEditing())
        return;
    if (m_stack->currentIndex() == GroupPage) {
        QString name;
        QString styleClass;
        collectGroup(name, styleClass);
        m_document->modifyGroup(m_groupRow, name, styleClass);
        m_mode = View;
        setEditing(false);
        // Reloading shows the stored values, such as the name without its outer spaces.
        loadFromDocument();
        emit panelUpdated();
        return;
    }
    MapElementData element;
    QString error;
    // On an error the edit stays open with all input in place, so the user can correct it.
    if (!collectElement(element, error)) {
        Prompts::current().message(this, QMessageBox::Warning, tr("Invalid Value"), error,
                                   QMessageBox::Ok);
        return;
    }
    // The selection is copied first, because handlers of the document's signals can run during the
    // change and may reset these members.
    const EditMode mode = m_mode;
    const int g = m_groupRow;
    const MapElementKind k = element.kind;
    const MapElementKind k0 = m_kind;
    const int r0 = m_row;
    // Must come before the document changes: in View mode dropStaleEdit() ignores the row signals
    // that the change causes.
    m_mode = View;
    setEditing(false);
    int r = r0;
    if (mode == Create) {
        // The count before the insertion is the row of the new element: with three elements, rows
        // 0 to 2, the new one gets row 3.
        r = m_document->group(g).elementCount(int(k));
        m_document->addElement(g, k, r, element);
    } else if (k == k0) {
        m_document->modifyElement(g, k, r0, element);
    } else {
        // A converted element goes to the end of the list of its new kind. Turning polyline 1 into
        // a polygon in a group with four polygons gives row 4; removing the polyline affects a
        // different list and does not shift that.
        r = m_document->group(g).elementCount(int(k));
        m_document->convertElement(g, k0, r0, k, element);
    }
    // Points the selection at the saved element, whose kind and row differ from before after a
    // creation or conversion.
    m_groupRow = g;
    m_kind = k;
    m_row = r;
    emit elementCommitted(g, k, r);
    loadFromDocument();
}

// A discarded creation has no stored element to go back to, so the panel empties. A discarded edit
// reloads the stored values over the fields.
void ElementPropertyPanel::discardClicked()
{
    if (!m_document || !isEditing())
        return;
    if (m_mode == Create) {
        clear();
    } else {
        m_mode = View;
        setEditing(false);
        loadFromDocument();
    }
    emit panelUpdated();
}

// Changes just the heading. m_kind keeps the stored kind until Save, which needs it to notice a
// conversion.
void ElementPropertyPanel::polyTypeChanged()
{
    if (isEditing())
        setPolyKind(m_polyType->currentData().toInt());
}

void ElementPropertyPanel::setPolyKind(int kind)
{
    {
        // Stops the index change from calling back through polyTypeChanged().
        const QSignalBlocker blocker(m_polyType);
        const int index = m_polyType->findData(kind);
        if (index >= 0)
            m_polyType->setCurrentIndex(index);
    }
    m_polyHeading->setText(kind != 0 ? tr("Polygon") : tr("Polyline"));
}

// A relative path is taken from the directory of the document: "img/a.png" with "/data/maps" gives
// "/data/maps/img/a.png". Without such a directory the current working directory is used. The text
// in the field itself is not rewritten.
QString ElementPropertyPanel::resolveImagePath(const QString& text) const
{
    if (QFileInfo(text).isAbsolute())
        return text;
    const QString directory = m_document ? m_document->fileDirectory() : QString();
    return directory.isEmpty() ? QDir::current().absoluteFilePath(text)
                               : QDir(directory).absoluteFilePath(text);
}

// Runs on each change of the text, so half-typed paths are normal here. The picture is dropped
// first, so a path that does not load leaves it null, which collectElement() relies on.
void ElementPropertyPanel::reloadImagePreview()
{
    const QString text = m_imageFile->text().trimmed();
    m_picture = QPixmap();
    if (!text.isEmpty()) {
        const QString path = resolveImagePath(text);
        if (QFileInfo::exists(path))
            m_picture.load(path);
    }
    updateImagePreview();
}

void ElementPropertyPanel::updateImagePreview()
{
    if (m_picture.isNull()) {
        m_imagePreview->clear();
        return;
    }
    // Only this copy is scaled; m_picture keeps its full size and is what gets saved. A 400 by 200
    // picture in a label of 200 by 120 is drawn at 200 by 100.
    m_imagePreview->setPixmap(m_picture.scaled(m_imagePreview->width(), m_imagePreview->height(),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ElementPropertyPanel::browseImageFile()
{
    QString start = m_imageFile->text().trimmed();
    if (start.isEmpty())
        start = m_document ? m_document->fileDirectory() : QString();
    const QString chosen =
        Prompts::current().openFileName(this, tr("Select Image File"), start,
                                        tr("Images (*.png *.jpg *.jpeg *.bmp);;All Files (*)"));
    // An empty result means that the dialog was cancelled, and the field stays as it is. Otherwise
    // setText() reloads the preview through textChanged, and the path is entered in absolute form.
    if (!chosen.isEmpty())
        m_imageFile->setText(QFileInfo(chosen).absoluteFilePath());
}
