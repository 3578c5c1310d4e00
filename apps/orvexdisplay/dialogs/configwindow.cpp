/*
 * Runs the frame of the settings dialog: the page tree, the checks before closing, and helpers for
 * colours, paths and opacities. Tree items carry a type number that maps to a page through
 * pagesByType, and selecting an item is what switches the page, both for the user and for
 * showPage. setConfig and getConfig pass a Config through the pages one by one, while accept lets
 * the dialog close only after checkFields finds no bad field. Chosen colours live in members of
 * the dialog, and the buttons merely display them.
 */
#include "configwindow.h"

#include "apppaths.h"
#include "coordinatetext.h"
#include "dialoghooks.h"
#include "inputvalidators.h"
#include "ui_configwindow.h"

#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// The pages by tree item type minus the first type; the tree shows them in
// another order.
constexpr int firstItemType = 1001;

struct TreeEntry
{
    const char* caption;
    const char* icon;
    int type;
    bool childOfMap;
};

// The order here is the order on screen. The Map entry (1005) must come before the entries marked
// as its children, because initPageTree needs its item as their parent.
constexpr TreeEntry treeEntries[] = {
    {QT_TRANSLATE_NOOP("ConfigWindow", "Display"), "display.svg", 1001, false},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Sensor"), "broadcast-pin.svg", 1004, false},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Input"), "box-arrow-in-down.svg", 1002, false},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Processor"), "cpu.svg", 1003, false},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Map"), "globe-asia-australia.svg", 1005, false},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Background Map"), "back.svg", 1006, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Tiles Map"), "grid-3x3-gap.svg", 1007, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Weather Map"), "cloud-rain.svg", 1008, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Static Map"), "map.svg", 1010, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Dynamic Map"), "pin-map.svg", 1011, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Video Map"), "noise-reduction.svg", 1009, true},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Track"), "airplane.svg", 1012, false},
};

// The position in this list is the type minus 1001, so 1004 picks index 3, the sensor page. A new
// page needs its place here and a matching type in treeEntries.
QList<QWidget*> pagesByType(const Ui::ConfigWindow& ui)
{
    return {ui.pgDisplay,    ui.pgInput,         ui.pgProcessor,  ui.pgSensor,
            ui.pgMapGeneral, ui.pgMapBackground, ui.pgMapTile,    ui.pgMapWeather,
            ui.pgMapVideo,   ui.pgMapStatic,     ui.pgMapDynamic, ui.pgTrack};
}

} // namespace

// Kept outside any namespace, because the macro declares the resource function in the enclosing
// one and would otherwise name a symbol that does not exist.
static void initDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
}

ConfigWindow::ConfigWindow(QWidget* parent) : QDialog(parent), ui(new Ui::ConfigWindow)
{
    // Comes first so that icons from the resource file can be found by setupUi and the tree.
    initDialogResources();
    ui->setupUi(this);
    init();
}

ConfigWindow::~ConfigWindow()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void ConfigWindow::init()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    initDisplay();
    initInput();
    initProcessor();
    initSensor();
    initMap();
    initTiles();
    initWeather();
    initTrack();
    // Selects the page by hand, since initPageTree connects its signal only after choosing the
    // matching Display item.
    ui->tabSettings->setCurrentWidget(ui->pgDisplay);
    initPageTree();
    // Must follow initPageTree: the width is measured from the captions in the tree.
    fitToContents();
}

void ConfigWindow::fitToContents()
{
    // The page tree as wide as its longest caption.
    QTreeWidget* tree = ui->treeSettings;
    const QAbstractItemView* view = tree; // the tree's own override is protected
    // Caption width, the frame on both sides, and room for a scroll bar so that its appearance
    // hides no text.
    const int treeWidth = view->sizeHintForColumn(0) + 2 * tree->frameWidth() +
                          tree->verticalScrollBar()->sizeHint().width();
    tree->setMinimumWidth(std::max(tree->minimumWidth(), treeWidth));
    // Raises a maximum that is below the new minimum, so the two limits cannot conflict.
    tree->setMaximumWidth(std::max(tree->maximumWidth(), tree->minimumWidth()));
    // Every tab in sight, none behind scroll arrows or cut short.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        // Done before the size hint is read, because a tab bar that may neither scroll nor shorten
        // its texts asks for its full width.
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
    }
    // Only grows the current size, then limits it to the usable area of the screen.
    QSize size = sizeHint().expandedTo(minimumSizeHint()).expandedTo(this->size());
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void ConfigWindow::initPageTree()
{
    ui->treeSettings->clear();
    QTreeWidgetItem* map = nullptr;
    QTreeWidgetItem* display = nullptr;
    for (const TreeEntry& entry : treeEntries) {
        auto* item = entry.childOfMap ? new QTreeWidgetItem(map, entry.type)
                                      : new QTreeWidgetItem(ui->treeSettings, entry.type);
        item->setText(0, tr(entry.caption));
        item->setIcon(
            0, QIcon(QStringLiteral(":/resource/icons/bootstrap/") + QLatin1String(entry.icon)));
        // Remembered for the child entries that follow in the table.
        if (entry.type == 1005)
            map = item;
        if (entry.type == firstItemType)
            display = item;
    }
    ui->treeSettings->expandAll();
    ui->treeSettings->setCurrentItem(display);
    connect(ui->treeSettings, &QTreeWidget::currentItemChanged, this,
            &ConfigWindow::changeSettingsPage);
}

void ConfigWindow::changeSettingsPage(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // The tree reports no current item when it is emptied, for example.
    if (!current)
        return;
    const int index = current->type() - firstItemType;
    const QList<QWidget*> pages = pagesByType(*ui);
    if (index >= 0 && index < pages.size())
        ui->tabSettings->setCurrentWidget(pages.at(index));
}

// Selects the tree item and leaves the page switch to changeSettingsPage, so tree and page stay in
// step. pgInput has index 1 and so looks for type 1002; an unknown page gives index -1 and type
// 1000, which matches no item.
void ConfigWindow::showPage(QWidget* page)
{
    const int type = firstItemType + int(pagesByType(*ui).indexOf(page));
    for (QTreeWidgetItemIterator it(ui->treeSettings); *it; ++it) {
        if ((*it)->type() == type)
            ui->treeSettings->setCurrentItem(*it);
    }
}

bool ConfigWindow::setConfig(const Config& config)
{
    setDisplay(config);
    setInput(config);
    setProcessor(config);
    setSensor(config);
    setMapGeneral(config);
    setTiles(config);
    setWeather(config);
    setVideo(config);
    setMapStatic(config);
    setMapDynamic(config);
    setTrack(config);
    return true;
}

// Does not call checkFields; that happens in accept(), so read the record after the dialog was
// accepted.
bool ConfigWindow::getConfig(Config& config)
{
    getDisplay(config);
    getInput(config);
    getProcessor(config);
    getSensor(config);
    getMapGeneral(config);
    getTiles(config);
    getWeather(config);
    getVideo(config);
    getMapStatic(config);
    getMapDynamic(config);
    getTrack(config);
    return true;
}

// When a check fails the dialog stays open, with the faulty field in view.
void ConfigWindow::accept()
{
    if (checkFields())
        QDialog::accept();
}

bool ConfigWindow::checkFields()
{
    struct Check
    {
        bool bad;
        QWidget* page;
        QWidget* tab;
        QLineEdit* edit;
        QString name;
    };
    // Only four whole parts make an address: the reader would take "224.0" for 224.0.0.0.
    const auto unfinishedAddress = [](const QLineEdit* edit) {
        // validate takes both arguments by non-const reference, so it needs variables of its own.
        QString text = edit->text();
        int position = 0;
        return ipv4AddressValidator()->validate(text, position) != QValidator::Acceptable;
    };
    // Every test runs while the table is built, but only the first bad entry is reported.
    // Multicast addresses count only when multicast is chosen, and the second one only when its
    // group is switched on, so leftover text in an unused field does not block OK. The group title
    // in the name tells the two address fields apart.
    const Check checks[] = {
        {!parseCoordinateAnyStyle(ui->edtDisplayCenterCoordinate->text().toUpper()).isValid(),
         ui->pgDisplay, nullptr, ui->edtDisplayCenterCoordinate, ui->lblCenterCoordinate->text()},
        {ui->rdoInputUdpMulticast->isChecked() && unfinishedAddress(ui->edtInputUdpMcastAddress),
         ui->pgInput, ui->tabInputUdp, ui->edtInputUdpMcastAddress,
         ui->grpInput1->title() + QStringLiteral(": ") + ui->lblInputUdpMcastAddress->text()},
        {ui->grpInput2->isChecked() && ui->rdoInput2UdpMulticast->isChecked() &&
             unfinishedAddress(ui->edtInput2UdpMcastAddress),
         ui->pgInput, ui->tabInputUdp, ui->edtInput2UdpMcastAddress,
         ui->grpInput2->title() + QStringLiteral(": ") + ui->lblInput2UdpMcastAddress->text()},
    };
    for (const Check& check : checks) {
        if (!check.bad)
            continue;
        // Page first, then the inner tab, then focus, so the field is in view before the message
        // appears.
        showPage(check.page);
        if (check.tab)
            ui->tabInput->setCurrentWidget(check.tab);
        check.edit->setFocus();
        warn(tr("\"%1\" is incomplete or not valid.").arg(check.name));
        return false;
    }
    return true;
}

void ConfigWindow::warn(const QString& text)
{
    dialogHooks().message(this, QMessageBox::Warning, QStringLiteral("Warning"), text,
                          QMessageBox::Ok);
}

void ConfigWindow::updateColorButton(QPushButton* button, const QColor& color)
{
    // The weights add up to 1, so the result runs from 0 to 255. Yellow (255, 255, 0) gives about
    // 226 and gets black text; blue (0, 0, 255) gives about 29 and gets white.
    const double luminance = 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
    button->setText(color.name().toUpper());
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(color.name(), luminance > 128 ? QStringLiteral("black")
                                                                 : QStringLiteral("white")));
}

void ConfigWindow::selectColor(QColor& color, QPushButton* button, const QString& title)
{
    const QColor chosen = dialogHooks().getColor(color, this, title);
    // An invalid colour means that none was chosen, so the old one stays.
    if (!chosen.isValid())
        return;
    color = chosen;
    updateColorButton(button, color);
}

void ConfigWindow::setColor(QColor& color, QPushButton* button, const QColor& value)
{
    color = value;
    updateColorButton(button, color);
}

void ConfigWindow::updateMapWeatherColorButton(int level)
{
    // Buttons are found by object name, such as btnMapWeatherColorLevel3, so renaming one in the
    // form breaks the link without a build error. A level without a button or colour is skipped.
    auto* button = findChild<QPushButton*>(QStringLiteral("btnMapWeatherColorLevel%1").arg(level));
    if (button && level >= 0 && level < mapWeatherColors.size())
        updateColorButton(button, mapWeatherColors.at(level));
}

void ConfigWindow::selectMapWeatherColor(int level)
{
    // Checked before the list is read, since at() requires a valid index.
    if (level < 0 || level >= mapWeatherColors.size())
        return;
    const QColor chosen = dialogHooks().getColor(mapWeatherColors.at(level), this,
                                                 tr("Select Weather Level %1 Color").arg(level));
    if (!chosen.isValid())
        return;
    mapWeatherColors[level] = chosen;
    updateMapWeatherColorButton(level);
}

void ConfigWindow::selectDirectory(QLineEdit* edit, const QString& title)
{
    const QString dir =
        dialogHooks().getExistingDirectory(this, title, fromAppRelativePath(edit->text()));
    // An empty result leaves the typed path as it was.
    if (!dir.isEmpty())
        edit->setText(dir);
}

void ConfigWindow::selectFile(QLineEdit* edit, const QString& caption, const QString& filter)
{
    const QString file =
        dialogHooks().getOpenFileName(this, caption, fromAppRelativePath(edit->text()), filter);
    if (!file.isEmpty())
        edit->setText(file);
}

void ConfigWindow::showInfoTip(QWidget* anchor, const QString& text)
{
    // The fixed-width table makes long text wrap. The text is inserted as HTML, so callers must
    // escape characters such as < themselves.
    const QString wrapped =
        QStringLiteral(
            "<table width=\"520\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>%1</td></tr></table>")
            .arg(text);
    // The point (0, height) is the anchor's lower left corner, so the tip opens below it.
    dialogHooks().showWhatsThis(anchor->mapToGlobal(QPoint(0, anchor->height())), wrapped, anchor);
}

const Config& ConfigWindow::defaultConfig()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Config defaults;
    return defaults;
}

int ConfigWindow::Opacity::shown(int storedAlpha)
{
    alpha = storedAlpha;
    // Limits the value for display only; alpha keeps what was stored. 128 shows as 50, and 300
    // shows as 100.
    percent = qBound(0, storedAlpha, 255) * 100 / 255;
    return percent;
}

int ConfigWindow::Opacity::stored(int percentNow) const
{
    // After shown(128), stored(50) returns 128, where the conversion below would give 127. A
    // stored alpha outside 0 to 255 is not kept: 300 was shown as 100 and comes back as 255.
    if (percentNow == percent && alpha >= 0 && alpha <= 255)
        return alpha;
    return percentNow * 255 / 100;
}
