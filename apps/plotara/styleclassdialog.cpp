/*
 * Lets the user edit one style class and shows the result live. The controls are filled from the
 * given class, and from then on each change makes updatePreview() build a whole new class from
 * them and hand it to the preview strip. The strip thus holds the current result, and styleClass()
 * takes it from there and adds only the name. accept() keeps the dialog open until the name is
 * usable. The style sheet itself is not changed here; the caller stores the result.
 */
#include "styleclassdialog.h"

#include "prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

StylePreviewStrip::StylePreviewStrip(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(72);
}

void StylePreviewStrip::setStyleClass(const MapStyleClass& styleClass)
{
    m_class = styleClass;
    update();
}

void StylePreviewStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same dark colour that the map canvas uses for its dark background.
    painter.fillRect(rect(), QColor(26, 26, 26));

    // Each sample sets its own pen, brush and font between save() and restore(), so that none
    // carries over into the next.
    painter.save();
    painter.setPen(m_class.pen);
    const QPointF line[] = {{12, 14}, {60, 50}, {120, 20}, {190, 48}};
    painter.drawPolyline(line, 4);
    painter.restore();

    painter.save();
    painter.setBrush(m_class.brush);
    painter.setPen(m_class.pen);
    const QPointF area[] = {{215, 12}, {285, 12}, {285, 52}, {215, 52}};
    painter.drawPolygon(area, 4, Qt::OddEvenFill);
    painter.restore();

    painter.save();
    // Only the colour of the pen is taken for the text, not its width or dash pattern.
    painter.setPen(QPen(m_class.pen.color()));
    painter.setFont(m_class.font);
    painter.drawText(QPointF(305, 40), QStringLiteral("Abc 标签"));
    painter.restore();
}

StyleClassDialog::StyleClassDialog(const MapStyleSheet& sheet, const QString& className,
                                   QWidget* parent)
    : QDialog(parent), m_sheet(sheet), m_givenName(className)
{
    setWindowTitle(className.isEmpty() ? tr("New Style Class") : tr("Edit Style Class"));
    setMinimumWidth(420);

    m_name = new QLineEdit(className, this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_classColorButton = new QPushButton(this);
    m_penColorButton = new QPushButton(this);
    m_brushColorButton = new QPushButton(this);
    m_penStyle = new QComboBox(this);
    // The order matters: the index of an entry is its Qt::PenStyle value less one, and both
    // directions of the conversion rely on it.
    m_penStyle->addItems({tr("solid"), tr("dash"), tr("dot"), tr("dashdot"), tr("dashdotdot")});
    m_penWidth = new QSpinBox(this);
    m_penWidth->setRange(1, 20);
    m_brushStyle = new QComboBox(this);
    m_brushStyle->addItems({tr("solid"), tr("cross")});
    m_fontFamily = new QFontComboBox(this);
    // Entry 0 stands for no chosen family, so real families start at index 1.
    m_fontFamily->insertItem(0, tr("(default)"), QString());
    m_fontSize = new QSpinBox(this);
    m_fontSize->setRange(0, 72);
    // The special text is shown at the minimum, so a size of 0 reads as the default.
    m_fontSize->setSpecialValueText(tr("(default)"));
    m_preview = new StylePreviewStrip(this);
    connect(m_classColorButton, &QPushButton::clicked, this, &StyleClassDialog::pickClassColor);
    connect(m_penColorButton, &QPushButton::clicked, this, &StyleClassDialog::pickPenColor);
    connect(m_brushColorButton, &QPushButton::clicked, this, &StyleClassDialog::pickBrushColor);

    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_name);
    form->addRow(tr("Color:"), m_classColorButton);
    auto* penRow = new QHBoxLayout;
    penRow->addWidget(m_penStyle);
    penRow->addWidget(m_penWidth);
    penRow->addWidget(m_penColorButton, 1);
    form->addRow(tr("Pen:"), penRow);
    auto* brushRow = new QHBoxLayout;
    brushRow->addWidget(m_brushStyle);
    brushRow->addWidget(m_brushColorButton, 1);
    form->addRow(tr("Brush:"), brushRow);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontFamily, 1);
    fontRow->addWidget(m_fontSize);
    form->addRow(tr("Font:"), fontRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StyleClassDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StyleClassDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Preview (dark map background):"), this));
    layout->addWidget(m_preview);
    layout->addWidget(buttons);

    MapStyleClass initial;
    // A name the sheet does not contain is treated like a new class. It starts from what an empty
    // sheet returns, with white set for all three colours so that it can be seen on the dark
    // preview.
    if (!className.isEmpty() && sheet.contains(className)) {
        initial = sheet.styleClass(className);
    } else {
        initial = MapStyleSheet().styleClass(QString());
        initial.color = Qt::white;
        initial.pen = QPen(Qt::white, 1, Qt::SolidLine);
        initial.brush = QBrush(Qt::white, Qt::SolidPattern);
    }
    m_classColor = initial.color;
    m_penColor = initial.pen.color();
    m_brushColor = initial.brush.color();
    m_classColorButton->setIcon(colourIcon(m_classColor));
    m_penColorButton->setIcon(colourIcon(m_penColor));
    m_brushColorButton->setIcon(colourIcon(m_brushColor));
    const int penStyle = int(initial.pen.style());
    // Qt numbers solid as 1 and the dashed styles as 2 to 5, so dot, which is 3, selects entry 2.
    // Styles without an entry, such as no pen or a custom dash, show as solid.
    m_penStyle->setCurrentIndex(penStyle >= 2 && penStyle <= 5 ? penStyle - 1 : 0);
    // The width is cut to a whole number and kept within the range of the spin box: 2.7 becomes 2
    // and 0 becomes 1.
    m_penWidth->setValue(qBound(1, int(initial.pen.widthF()), 20));
    m_brushStyle->setCurrentIndex(initial.brush.style() == Qt::CrossPattern ? 1 : 0);
    // A default font names the platform's family without having chosen one.
    const bool familyChosen =
        initial.font.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved);
    const QString family = familyChosen ? initial.font.family() : QString();
    int familyIndex = 0;
    if (!family.isEmpty()) {
        // The search starts behind the default entry. A family the list does not have leaves the
        // default selected.
        for (int i = 1; i < m_fontFamily->count(); ++i) {
            if (m_fontFamily->itemText(i) == family) {
                familyIndex = i;
                break;
            }
        }
    }
    m_fontFamily->setCurrentIndex(familyIndex);
    // A font sized in pixels reports a point size of -1, which becomes 0 and so shows as the
    // default.
    m_fontSize->setValue(std::max(0, initial.font.pointSize()));

    // Connected only after the controls are filled, so that setting the start values does not
    // build previews from half-filled controls. The one call below then builds the first.
    connect(m_penStyle, &QComboBox::currentIndexChanged, this, &StyleClassDialog::updatePreview);
    connect(m_brushStyle, &QComboBox::currentIndexChanged, this, &StyleClassDialog::updatePreview);
    connect(m_fontFamily, &QComboBox::currentIndexChanged, this, &StyleClassDialog::updatePreview);
    connect(m_penWidth, &QSpinBox::valueChanged, this, &StyleClassDialog::updatePreview);
    connect(m_fontSize, &QSpinBox::valueChanged, this, &StyleClassDialog::updatePreview);
    updatePreview();
}

QString StyleClassDialog::className() const
{
    return m_name->text().trimmed();
}

// Relies on updatePreview() having run after the last change of a control. The name is read here
// because typing it does not update the preview.
MapStyleClass StyleClassDialog::styleClass() const
{
    MapStyleClass result = m_preview->styleClass();
    result.name = className();
    return result;
}

// Shared by the three colour buttons; the reference lets it write straight to the member of the
// button pressed. A cancelled dialog gives an invalid colour and leaves everything as it was.
bool StyleClassDialog::pickColor(QColor& colour, QPushButton* button, const QString& title)
{
    const QColor chosen = Prompts::current().color(colour, this, title);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    button->setIcon(colourIcon(colour));
    updatePreview();
    return true;
}

void StyleClassDialog::pickClassColor()
{
    pickColor(m_classColor, m_classColorButton, tr("Class Color"));
}

void StyleClassDialog::pickPenColor()
{
    pickColor(m_penColor, m_penColorButton, tr("Pen Color"));
}

void StyleClassDialog::pickBrushColor()
{
    pickColor(m_brushColor, m_brushColorButton, tr("Brush Color"));
}

// Builds the class from scratch, so no value of an earlier state remains. The colours come from
// the members, since the buttons show them only as icons.
void StyleClassDialog::updatePreview()
{
    MapStyleClass c;
    c.color = m_classColor;
    const int styleIndex = m_penStyle->currentIndex();
    const Qt::PenStyle penStyle =
        styleIndex >= 1 && styleIndex <= 4 ? Qt::PenStyle(styleIndex + 1) : Qt::SolidLine;
    c.pen = QPen(QBrush(m_penColor, Qt::SolidPattern), m_penWidth->value(), penStyle, Qt::SquareCap,
                 Qt::BevelJoin);
    c.brush = QBrush(m_brushColor,
                     m_brushStyle->currentIndex() == 1 ? Qt::CrossPattern : Qt::SolidPattern);
    const QString family = m_fontFamily->currentText();
    // The size counts only together with a chosen family. On the default entry the font is a plain
    // QFont, which has no family marked as chosen.
    if (m_fontFamily->currentIndex() > 0 && !family.isEmpty()) {
        QFont font(family, -1, -1, false);
        if (m_fontSize->value() > 0)
            font.setPointSize(m_fontSize->value());
        c.font = font;
    } else {
        c.font = QFont();
    }
    c.defined = true;
    m_preview->setStyleClass(c);
}

// Closes the dialog only for a name that is not empty and is either the one it was opened with or
// new to the sheet. Otherwise a message explains the refusal and the entries stay for correction.
// Opened for "road", it accepts "road", but not "river" if the sheet has that class.
void StyleClassDialog::accept()
{
    const QString name = className();
    if (name.isEmpty()) {
        Prompts::current().message(this, QMessageBox::Warning, tr("Invalid Name"),
                                   tr("The style class name is empty."), QMessageBox::Ok);
        return;
    }
    if (name == m_givenName || !m_sheet.contains(name)) {
        QDialog::accept();
        return;
    }
    Prompts::current().message(this, QMessageBox::Warning, tr("Invalid Name"),
                               tr("A style class named \"%1\" already exists.").arg(name),
                               QMessageBox::Ok);
}
