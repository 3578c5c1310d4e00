// The frame of the settings dialog: page tree, keys, OK and Cancel, colour
// buttons, validators and the checks that make OK refuse.
#include "configtestkit.h"
#include "configwindowkit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

QTreeWidget* tree(const ConfigWindow& w)
{
    return child<QTreeWidget>(w, "treeSettings");
}

// The page is known by its object name, so the checks hold whatever its index in the stack or the
// language of its caption.
QString currentPage(const ConfigWindow& w)
{
    return child<QStackedWidget>(w, "tabSettings")->currentWidget()->objectName();
}

// The iterator walks the tree from top to bottom with a parent before its children, so the rows of
// the table stand in display order. The type numbers do not follow that order: Sensor is 1004 but
// comes second, and Video Map is 1009 but comes last under Map.
TEST(ConfigWindowFrame, PageTreeInDisplayOrder)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    const struct
    {
        const char* caption;
        int type;
        const char* page;
        // Empty for a top-level item. The check below turns a missing parent into a null QString,
        // which compares equal to an empty text.
        const char* parent;
    } entries[] = {
        {"Display", 1001, "pgDisplay", ""},
        {"Sensor", 1004, "pgSensor", ""},
        {"Input", 1002, "pgInput", ""},
        {"Processor", 1003, "pgProcessor", ""},
        {"Map", 1005, "pgMapGeneral", ""},
        {"Background Map", 1006, "pgMapBackground", "Map"},
        {"Tiles Map", 1007, "pgMapTile", "Map"},
        {"Weather Map", 1008, "pgMapWeather", "Map"},
        {"Static Map", 1010, "pgMapStatic", "Map"},
        {"Dynamic Map", 1011, "pgMapDynamic", "Map"},
        {"Video Map", 1009, "pgMapVideo", "Map"},
        {"Track", 1012, "pgTrack", ""},
    };
    // These checks must come before the loop, which changes the current item: a freshly filled
    // dialog starts on its first page.
    EXPECT_EQ(currentPage(*w), QStringLiteral("pgDisplay"));
    EXPECT_EQ(tree(*w)->currentItem()->text(0), QStringLiteral("Display"));
    // The user cannot fold a branch, so the children of Map stay reachable as long as their parent
    // starts expanded, which the loop checks.
    EXPECT_FALSE(tree(*w)->itemsExpandable());

    int n = 0;
    for (QTreeWidgetItemIterator it(tree(*w)); *it; ++it, ++n) {
        // Stops the test before entries[n] would read past the table when the tree has more items
        // than expected. The count after the loop catches a tree with too few.
        ASSERT_LT(n, int(std::size(entries)));
        const auto& e = entries[n];
        EXPECT_EQ((*it)->text(0), QLatin1String(e.caption));
        EXPECT_EQ((*it)->type(), e.type);
        EXPECT_EQ((*it)->parent() ? (*it)->parent()->text(0) : QString(), QLatin1String(e.parent));
        EXPECT_TRUE(!(*it)->parent() || (*it)->parent()->isExpanded());
        // Selecting the item in code has to switch the stack too; nothing else in this loop
        // changes the page.
        tree(*w)->setCurrentItem(*it);
        EXPECT_EQ(currentPage(*w), QLatin1String(e.page)) << e.caption;
    }
    EXPECT_EQ(n, int(std::size(entries)));
}

// Opened at its first size, the dialog shows every page caption and every tab
// whole ("Background M…" and tabs behind scroll arrows were the fault).
TEST(ConfigWindowFrame, OpensLargeEnoughForItsTreeAndTabs)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    // Widths are real only after the window has been shown and laid out, hence the wait before
    // anything is measured.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTreeWidget* pages = tree(*w);
    // QTreeView makes sizeHintForColumn protected, while QAbstractItemView has it public, so the
    // call goes through a pointer to the base class.
    const QAbstractItemView* view = pages;
    EXPECT_LE(view->sizeHintForColumn(0), pages->viewport()->width());
    for (QTreeWidgetItemIterator it(pages); *it; ++it) {
        pages->setCurrentItem(*it);
        // Lets the page switch and the layout requests it posts finish, so the tabs are measured
        // at their final size.
        QCoreApplication::processEvents();
        const QRect caption = pages->visualItemRect(*it);
        // The left edge of a child includes its indent, so the hint is added to it. A child that
        // starts at 20 and asks for 150 pixels needs a viewport at least 170 wide.
        EXPECT_LE(caption.left() + view->sizeHintForIndex(pages->currentIndex()).width(),
                  pages->viewport()->width())
            << (*it)->text(0).toStdString();
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            // Tab widgets on the other pages are hidden and may not have been laid out yet. Each
            // is measured when the loop reaches its own page.
            if (!tabs->isVisible())
                continue;
            const QTabBar* bar = tabs->tabBar();
            for (int i = 0; i < bar->count(); ++i)
                EXPECT_LE(bar->tabRect(i).right(), bar->width() - 1)
                    << tabs->objectName().toStdString() << " tab " << i;
            // The hint is the width the bar asks for, not the one it was given, so a bar that had
            // to squeeze or scroll its tabs fails here.
            EXPECT_LE(bar->sizeHint().width(), tabs->width()) << tabs->objectName().toStdString();
        }
    }
    // An optional picture for people to look at. Without the variable nothing is written, and a
    // failed save does not fail the test.
    const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        // Tiles Map is a child of Map, and without MatchRecursive the search would cover top-level
        // items alone.
        pages->setCurrentItem(
            pages->findItems(QStringLiteral("Tiles Map"), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0));
        w->grab().save(shots + QStringLiteral("/settings-tiles.png"));
    }
}

// One dialog object is used twice, as in a running program. Neither reject() nor the second
// setConfig() may put back the first page or the first size.
TEST(ConfigWindowFrame, PageAndSizeLastWithinTheRun)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    w->show();
    // Track is a top-level item, so the search needs no recursion. The size check guards the call
    // to first() below.
    const QList<QTreeWidgetItem*> track =
        tree(*w)->findItems(QStringLiteral("Track"), Qt::MatchExactly);
    ASSERT_EQ(track.size(), 1);
    tree(*w)->setCurrentItem(track.first());
    w->resize(900, 600);
    // Leaving by Cancel is the harder case: the edits are dropped, but page and size are not part
    // of the record and have to stay.
    w->reject();
    w->setConfig(Config());
    w->show();
    EXPECT_EQ(currentPage(*w), QStringLiteral("pgTrack"));
    EXPECT_EQ(w->size(), QSize(900, 600));
}

// The main window's way: fill, run, and only on OK write back and save.
struct Run
{
    Config config;
    QString path;
    QByteArray fileBefore;
};

// Each case makes the same two edits and then leaves the dialog by another route. Only the route
// may decide whether the record and the file change.
TEST(ConfigWindowFrame, EnterAcceptsWhileEscapeCancelAndCloseLeaveRecordAndFileAlone)
{
    SecretsInTempDir secrets;
    FakeDesktop desktop;
    const struct
    {
        const char* name;
        std::function<void(ConfigWindow&)> close;
        bool accepted;
    } cases[] = {
        {"escape", [](ConfigWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"cancel",
         [](ConfigWindow& w) {
             child<QDialogButtonBox>(w, "btnBox")->button(QDialogButtonBox::Cancel)->click();
         },
         false},
        {"close button", [](ConfigWindow& w) { w.close(); }, false},
        {"enter",
         [](ConfigWindow& w) {
             // The key goes to a line edit and not to the dialog, since that is where a user
             // presses Enter. The edit passes it on and the dialog presses its default button.
             QTest::keyClick(child<QLineEdit>(w, "edtDisplayCenterCoordinate"), Qt::Key_Return);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        // The stored colour differs both from the default #393F42 and from the black picked later,
        // so the button text tells which of the three is being shown.
        config.mapRangeRingColor = QColor(0x11, 0x22, 0x33);
        // Each case has its own file, named after it, so a save in one case cannot hide a change
        // in another.
        const QString path = secrets.path(QStringLiteral("%1.conf").arg(QLatin1String(c.name)));
        ASSERT_TRUE(config.save(path));
        // The bytes and a copy of the record are taken before the dialog opens. They are what the
        // refused cases are compared with.
        const QByteArray before = fileBytes(path);
        const Config stored = config;

        auto w = openDialog(config);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The replaced colour dialog answers at once with this value, so it has to be set before
        // the click.
        desktop.nextColor = QColor(Qt::black);
        child<QPushButton>(*w, "btnMapRangeRingColor")->click();
        child<QCheckBox>(*w, "chkMapRangeRingVisible")->setChecked(true);
        c.close(*w);
        EXPECT_TRUE(w->isHidden());
        EXPECT_EQ(w->result() == QDialog::Accepted, c.accepted);
        // The dialog itself writes nothing back; the caller does so after an accepted result. The
        // record's text carries the alpha value first, so black reads #ff000000 here, while the
        // button shows six digits.
        if (w->result() == QDialog::Accepted) {
            w->getConfig(config);
            config.save(path);
            EXPECT_EQ(fieldText(config, fieldNamed("mapRangeRingColor")),
                      QStringLiteral("#ff000000"));
            continue;
        }
        EXPECT_EQ(fileBytes(path), before);
        // Going through the field list covers fields added later as well, and the key in the
        // message names the one that changed.
        for (const ConfigFields::Field& f : ConfigFields::fields())
            EXPECT_EQ(fieldText(config, f), fieldText(stored, f)) << f.key;
        // Reopening shows the stored values, not the abandoned ones.
        w->setConfig(config);
        EXPECT_EQ(child<QPushButton>(*w, "btnMapRangeRingColor")->text(),
                  QStringLiteral("#112233"));
        EXPECT_FALSE(child<QCheckBox>(*w, "chkMapRangeRingVisible")->isChecked());
    }
}

// The caption is in upper case and the style sheet in lower case. The greys 128 and 129 sit on
// either side of the switch from white to black writing. The last row has an alpha of 10, which
// appears in neither text.
TEST(ConfigWindowFrame, ColourButtonsTextStyleAndContrast)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    auto* button = child<QPushButton>(*w, "btnMapBackgroundColor");
    const struct
    {
        QColor color;
        const char* text;
        const char* style;
    } cases[] = {
        {QColor(128, 128, 128), "#808080", "background-color: #808080; color: white;"},
        {QColor(129, 129, 129), "#818181", "background-color: #818181; color: black;"},
        {QColor(0xAD, 0xAD, 0xAD), "#ADADAD", "background-color: #adadad; color: black;"},
        {QColor(0x50, 0x50, 0x50), "#505050", "background-color: #505050; color: white;"},
        {QColor(0x00, 0x8F, 0xCC), "#008FCC", "background-color: #008fcc; color: white;"},
        {QColor(0xFF, 0xFF, 0x00, 10), "#FFFF00", "background-color: #ffff00; color: black;"},
    };
    for (const auto& c : cases) {
        // The click runs the whole path from the colour dialog's answer to the button's text and
        // style, so one button can be reused for each row.
        desktop.nextColor = c.color;
        button->click();
        EXPECT_EQ(button->text(), QLatin1String(c.text));
        EXPECT_EQ(button->styleSheet(), QLatin1String(c.style));
    }
    EXPECT_EQ(desktop.colorTitles.last(), QStringLiteral("Select Background Color"));
    // A cancelled colour dialog changes nothing.
    desktop.nextColor = QColor();
    // An invalid QColor is what Qt's colour dialog returns on Cancel. The button must still show
    // the yellow of the last row, so the check below depends on that row staying last.
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("#FFFF00"));
}

// The test goes from the record to the buttons, through the reset buttons and back into a record,
// so it covers both what is shown and what would be saved.
TEST(ConfigWindowFrame, ResetButtonsGiveTheDefaults)
{
    FakeDesktop desktop;
    Config config;
    // #010203 is no default of these twelve colours, so a reset button that does nothing cannot
    // pass by luck.
    for (QColor* c :
         {&config.mapBackgroundColor, &config.mapSensorColor,
          &config.mapSensorRadarAntennaLineColor, &config.mapSensorRadarNorthMarkerColor,
          &config.mapRangeRingColor, &config.trackSymbolColor, &config.trackLabelColor,
          &config.trackLabelSelectedColor, &config.trackLabelAlertColor,
          &config.trackLabelBackgroundColor, &config.mapVideoHighColor, &config.mapVideoLowColor})
        *c = QColor(1, 2, 3);
    config.trackLabelBackgroundOpacity = 200;
    auto w = openDialog(config);
    // The last two rows share one reset button, which has to restore both the high and the low
    // video colour.
    const struct
    {
        const char* reset;
        const char* button;
        const char* text;
    } cases[] = {
        {"btnMapBackgroundColorReset", "btnMapBackgroundColor", "#ADADAD"},
        {"btnMapSensorColorReset", "btnMapSensorColor", "#006633"},
        {"btnMapSensorRadarAntennaLineColorReset", "btnMapSensorRadarAntennaLineColor", "#006633"},
        {"btnMapSensorRadarNorthMarkerColorReset", "btnMapSensorRadarNorthMarkerColor", "#FF0000"},
        {"btnMapRangeRingColorReset", "btnMapRangeRingColor", "#393F42"},
        {"btnTrackSymbolColorReset", "btnTrackSymbolColor", "#008FCC"},
        {"btnTrackLabelColorReset", "btnTrackLabelColor", "#FFFFFF"},
        {"btnTrackLabelSelectedColorReset", "btnTrackLabelSelectedColor", "#00FF00"},
        {"btnTrackLabelAlertColorReset", "btnTrackLabelAlertColor", "#FF0000"},
        {"btnTrackLabelBackgroundColorReset", "btnTrackLabelBackgroundColor", "#505050"},
        {"btnMapVideoColorReset", "btnMapVideoHighColor", "#FFFF00"},
        {"btnMapVideoColorReset", "btnMapVideoLowColor", "#FFFFBE"},
    };
    // This runs as a loop of its own before the first reset. In a joint loop the shared video
    // button would already have changed the low colour before its row was checked.
    for (const auto& c : cases)
        EXPECT_EQ(child<QPushButton>(*w, c.button)->text(), QStringLiteral("#010203")) << c.button;
    for (const auto& c : cases) {
        child<QPushButton>(*w, c.reset)->click();
        EXPECT_EQ(child<QPushButton>(*w, c.button)->text(), QLatin1String(c.text)) << c.button;
    }
    // Starting from the old record means that a colour getConfig() fails to write stays #010203
    // and shows up below.
    Config after = config;
    w->getConfig(after);
    // A fresh record is the second source of the defaults, so the texts in the table and the
    // initial values in Config cannot drift apart unnoticed.
    const Config defaults;
    for (const char* key :
         {"mapBackgroundColor", "mapSensorColor", "mapSensorRadarAntennaLineColor",
          "mapSensorRadarNorthMarkerColor", "mapRangeRingColor", "trackSymbolColor",
          "trackLabelColor", "trackLabelSelectedColor", "trackLabelAlertColor",
          "trackLabelBackgroundColor", "mapVideoHighColor", "mapVideoLowColor"})
        EXPECT_EQ(fieldText(after, fieldNamed(key)), fieldText(defaults, fieldNamed(key))) << key;
    // Resetting the background colour leaves its opacity alone.
    EXPECT_EQ(after.trackLabelBackgroundOpacity, 200);
}

// Keys arrive one at a time, and a refused key leaves the text as it was while the next one is
// tried against it. For "9x00300N" the 9 and the x are dropped and five digits stay; the N is then
// refused because a latitude needs six.
TEST(ConfigWindowFrame, ValidatorsKeepRefusedKeysOutOfTheEdits)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    const struct
    {
        const char* edit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"edtDisplayCenterCoordinate", "400300N1164400E", "400300N1164400E"},
        {"edtDisplayCenterCoordinate", "9x00300N", "00300"},
        {"edtDisplayCenterCoordinate", "406000N", "40000"},
        {"edtDisplayCenterCoordinate", "400300Q", "400300"},
        {"edtDisplayCenterCoordinate", "400300N1804400E", "400300N104400"},
        {"edtInputUdpMcastAddress", "239.0.0.1", "239.0.0.1"},
        {"edtInputUdpMcastAddress", "256.1a.2.3", "25.1.2.3"},
        {"edtInputUdpMcastAddress", "1.2.3.4.5", "1.2.3.45"},
        {"edtInput2UdpMcastAddress", "224.x0.0.251", "224.0.0.251"},
    };
    // The children of an unchecked group box are disabled, and a disabled edit takes no keys. The
    // second input is therefore switched on before the rows that type into it.
    child<QGroupBox>(*w, "grpInput2")->setChecked(true);
    child<QAbstractButton>(*w, "rdoInput2UdpMulticast")->setChecked(true);
    for (const auto& c : cases) {
        auto* edit = child<QLineEdit>(*w, QLatin1String(c.edit));
        // The edit still holds its default or the text of the row before, and typing into that
        // would give other results.
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.edit << " " << c.typed;
    }
}

// The validators let a text through while it could still become valid, so OK has to check once
// more. These cases show when it refuses, which field it names and which page it brings up.
TEST(ConfigWindowFrame, OkRefusesTextThatIsNoValueAndShowsItsPage)
{
    const struct
    {
        const char* name;
        std::function<void(ConfigWindow&)> edit;
        // An empty page means that OK has to accept the edit. The field is then empty as well and
        // is not looked at.
        const char* page;
        const char* field;
    } cases[] = {
        {"incomplete centre",
         [](ConfigWindow& w) {
             auto* e = child<QLineEdit>(w, "edtDisplayCenterCoordinate");
             e->clear();
             // A correct start of a coordinate with the longitude cut short. Each key is accepted,
             // so only the check on OK can find it.
             QTest::keyClicks(e, QStringLiteral("400300N11644"));
         },
         "pgDisplay", "Center Coordinate"},
        {"cleared centre",
         [](ConfigWindow& w) { child<QLineEdit>(w, "edtDisplayCenterCoordinate")->clear(); },
         "pgDisplay", "Center Coordinate"},
        {"unfinished multicast address",
         [](ConfigWindow& w) {
             auto* e = child<QLineEdit>(w, "edtInputUdpMcastAddress");
             e->clear();
             QTest::keyClicks(e, QStringLiteral("239.1."));
         },
         "pgInput", "LAN Input 1: Multicast Address"},
        {"unfinished multicast address, second input",
         [](ConfigWindow& w) {
             child<QGroupBox>(w, "grpInput2")->setChecked(true);
             // setText() is not checked by a validator, so the unfinished address gets in whatever
             // the validator thinks of it.
             child<QLineEdit>(w, "edtInput2UdpMcastAddress")->setText(QStringLiteral("224.0"));
         },
         "pgInput", "LAN Input 2: Multicast Address"},
        {"empty address, unicast input",
         [](ConfigWindow& w) {
             // The address matters only for multicast. With the other button chosen, even an empty
             // one must not hold up OK.
             child<QLineEdit>(w, "edtInputUdpMcastAddress")->clear();
             child<QAbstractButton>(w, "rdoInputUdpBroadcast")->setChecked(true);
         },
         "", ""},
        {"unfinished address, second input off",
         [](ConfigWindow& w) {
             // The second input is off in a default record, so its unfinished address must not
             // hold up OK either.
             child<QLineEdit>(w, "edtInput2UdpMcastAddress")->setText(QStringLiteral("224.0"));
         },
         "", ""},
        {"lower-case hemispheres",
         [](ConfigWindow& w) {
             auto* e = child<QLineEdit>(w, "edtDisplayCenterCoordinate");
             e->clear();
             QTest::keyClicks(e, QStringLiteral("400300s1164400w"));
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case starts with an empty message list, which the count of exactly
        // one message below relies on.
        FakeDesktop desktop;
        const Config config;
        auto w = openDialog(config);
        w->show();
        const QList<QTreeWidgetItem*> track =
            tree(*w)->findItems(QStringLiteral("Track"), Qt::MatchExactly);
        // Track is not the page of any case, so a refusal that forgets to change the page cannot
        // pass because the right one was already open.
        tree(*w)->setCurrentItem(track.first());
        c.edit(*w);
        child<QDialogButtonBox>(*w, "btnBox")->button(QDialogButtonBox::Ok)->click();
        const bool refused = *c.page != 0;
        // A refused dialog stays open so that the user can correct the text; an accepted one
        // closes.
        EXPECT_EQ(w->isVisible(), refused);
        if (!refused) {
            EXPECT_EQ(w->result(), QDialog::Accepted);
            EXPECT_TRUE(desktop.messages.empty());
            continue;
        }
        // Exactly one message, even if several checks could complain. The assertion also guards
        // the access to messages[0].
        ASSERT_EQ(desktop.messages.size(), 1u);
        // The field name tells LAN Input 1 from LAN Input 2, which share one page and could not be
        // told apart by the page check.
        EXPECT_TRUE(desktop.messages[0].text.contains(QLatin1String(c.field)))
            << desktop.messages[0].text.toStdString();
        EXPECT_EQ(desktop.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(currentPage(*w), QLatin1String(c.page));
    }
    // Lower-case hemisphere letters are read as the letters they stand for.
    FakeDesktop desktop;
    // The default record is overwritten by getConfig() and then formatted again. South and west
    // are used because a reader that ignored the letters would give north and east.
    Config config;
    auto w = openDialog(config);
    auto* e = child<QLineEdit>(*w, "edtDisplayCenterCoordinate");
    e->clear();
    QTest::keyClicks(e, QStringLiteral("400300s1164400w"));
    w->getConfig(config);
    EXPECT_EQ(formatCoordinate(config.displayCenterCoordinate, CoordinateTextStyle::DmsCompact),
              QStringLiteral("400300S1164400W"));
}

// Tab moves through each page's controls in the order of its rows.
TEST(ConfigWindowFrame, TabOrderFollowsTheRows)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    // Each list names chosen controls of one page, not its full contents. Others may stand between
    // them, as long as the named ones keep this order.
    const std::vector<std::vector<const char*>> pages = {
        {"edtDisplayCenterCoordinate", "cboDisplayLocalTimeZoneName", "cboDisplayStyle",
         "cboDisplayLanguage", "chkDisplayToolbarText"},
        {"rdoInputUdpMulticast", "rdoInputUdpBroadcast", "cboInputUdpMcastLanInterface",
         "edtInputUdpMcastAddress", "spnInputUdpPort", "grpInput2", "spnInput2UdpPort"},
        {"chkProcessorModeSBaroAltituteChecking", "btnProcessorModeSBaroAltituteInfo",
         "spnProcessorModeSBaroAltituteMaxChange", "spnProcessorModeSBaroAltituteCheckingTime",
         "spnProcessorModeSBaroAltituteMaxVerticalRate",
         "spnProcessorModeSNoUpdateTargetDeletionTime"},
        {"edtSensorDatabase", "btnSensorDatabaseNew", "btnSensorDatabase",
         "btnSensorDatabaseReload", "cboSensors", "btnSensorNew", "btnSensorEdit", "btnSensorCopy",
         "btnSensorDelete", "tblSensorInfo"},
        {"btnTrackSymbolColor", "btnTrackSymbolColorReset", "btnTrackLabelColor",
         "btnTrackLabelSelectedColor", "btnTrackLabelAlertColor", "btnTrackLabelBackgroundColor",
         "sldTrackLabelBackgroundOpacity"},
    };
    QList<QWidget*> chain;
    QWidget* start = w.get();
    // The focus chain is a ring, so the walk ends when it comes back to the dialog. It also holds
    // widgets of hidden pages, so no page has to be opened.
    for (QWidget* next = start->nextInFocusChain(); next != start; next = next->nextInFocusChain())
        chain.append(next);
    for (const auto& page : pages) {
        // Starting again at -1 for each page leaves the order between pages open. A widget that is
        // not in the chain has index -1 as well and so fails the comparison.
        qsizetype previous = -1;
        for (const char* name : page) {
            const qsizetype at = chain.indexOf(child<QWidget>(*w, QLatin1String(name)));
            EXPECT_GT(at, previous) << name;
            previous = at;
        }
    }
}

// The record keeps opacities on a scale up to 255 while the labels show percent: 128 * 100 / 255
// is 50.2, shown as 50%, and 255 gives 100%.
TEST(ConfigWindowFrame, PercentLabelsAndInfoTips)
{
    FakeDesktop desktop;
    Config config;
    config.mapWeatherOpacity = 128;
    config.trackLabelBackgroundOpacity = 255;
    auto w = openDialog(config);
    EXPECT_EQ(child<QLabel>(*w, "lblMapWeatherOpacityValue")->text(), QStringLiteral("50%"));
    EXPECT_EQ(child<QLabel>(*w, "lblTrackLabelBackgroundOpacityValue")->text(),
              QStringLiteral("100%"));
    // The slider itself counts in percent. If 7 were taken on the scale of 255, the label would
    // show about 3%.
    child<QSlider>(*w, "sldMapWeatherOpacity")->setValue(7);
    EXPECT_EQ(child<QLabel>(*w, "lblMapWeatherOpacityValue")->text(), QStringLiteral("7%"));

    // Indonesian expects the English text, so a language without a tip of its own still gets a
    // readable one.
    const struct
    {
        const char* language;
        const char* expected;
    } languages[] = {{"Simplified Chinese", "支持的文件类型"},
                     {"English", "Supported file types:"},
                     {"Indonesian", "Supported file types:"}};
    for (const auto& l : languages) {
        // The tip follows the language selected in the box, although OK has not been pressed and
        // no record has been written.
        selectText(*w, "cboDisplayLanguage", QString::fromUtf8(l.language));
        child<QAbstractButton>(*w, "btnInputFileInfo")->click();
        // Guards last(), which must not be called on an empty list.
        ASSERT_FALSE(desktop.tips.isEmpty());
        EXPECT_TRUE(desktop.tips.last().startsWith(
            QStringLiteral("<table width=\"520\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>")));
        EXPECT_TRUE(desktop.tips.last().contains(QString::fromUtf8(l.expected))) << l.language;
    }
    for (const char* info :
         {"btnProcessorModeSBaroAltituteInfo", "btnMapSmoothPixmapTransformInfo",
          "btnMapTiandituApiKeyInfo", "btnMapFaaChartInfo", "btnMapWeatherAutoVectorWidthInfo"}) {
        // The count is taken before each click, so a button that shows no tip, or shows two, is
        // found under its own name.
        const qsizetype before = desktop.tips.size();
        child<QAbstractButton>(*w, QLatin1String(info))->click();
        EXPECT_EQ(desktop.tips.size(), before + 1) << info;
    }
}

} // namespace
