// The scheme picker and the intensity toggles against a real weather layer.
#include "tooldialogkit.h"
#include "weathercolorschemewindow.h"
#include "weatherintensitywindow.h"

#include "geoweathermap.h"
#include "projector.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

TEST(WeatherColorSchemeWindow, ListsSchemesInOrderAndReturnsTheChosenOne)
{
    // The scheme list comes from the program itself, so at least two entries are required before
    // anything else: the last step clicks the second button.
    const QList<WeatherColorScheme> schemes = weatherColorSchemes();
    ASSERT_GE(schemes.size(), 2);
    WeatherColorSchemeWindow window;
    const QList<QRadioButton*> buttons = window.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), schemes.size());
    for (int i = 0; i < schemes.size(); ++i)
        EXPECT_EQ(buttons[i]->text(), schemes[i].name);
    const QList<QLabel*> swatches = window.findChildren<QLabel*>();
    // The window holds one label besides the swatches and it comes first, so the swatch of scheme
    // i is at index i + 1.
    ASSERT_EQ(swatches.size(), schemes.size() + 1);
    const QImage first = swatches[1]->pixmap().toImage();
    EXPECT_EQ(first.size(), QSize(192, 16));
    // Eight equal bands share the 192 pixels, 24 each. Sampling their middles, from x = 12 for
    // level 0 to x = 180 for level 7, keeps clear of the edges between colours.
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(first.pixelColor(24 * level + 12, 8), schemes[0].colors[level]) << level;

    // Nothing has been clicked yet, so this also proves that the first scheme is preselected.
    EXPECT_EQ(window.selectedColors(), schemes[0].colors);
    buttons[1]->click();
    EXPECT_EQ(window.selectedColors(), schemes[1].colors);
}

TEST(WeatherColorSchemeWindow, OkUntouchedGivesFirstSchemeAndCancelGivesNothing)
{
    const struct
    {
        QDialogButtonBox::StandardButton button;
        int result;
    } cases[] = {{QDialogButtonBox::Ok, QDialog::Accepted},
                 {QDialogButtonBox::Cancel, QDialog::Rejected}};
    for (const auto& c : cases) {
        WeatherColorSchemeWindow window;
        auto* box = child<QDialogButtonBox>(window, "btnBox");
        // exec() blocks until the dialog closes, so the click is queued beforehand and runs once
        // the dialog's own event loop is turning.
        QTimer::singleShot(0, [&] { box->button(c.button)->click(); });
        EXPECT_EQ(window.exec(), c.result);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(window.selectedColors(), defaultWeatherColorScheme().colors);
        }
    }
}

class WeatherIntensityWindowTest : public ::testing::Test
{
protected:
    // The text prefix leaves out the window's other push buttons. Tests use the list index as the
    // level number, which the first test confirms against the button texts.
    QList<QPushButton*> levelButtons()
    {
        QList<QPushButton*> buttons;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text().startsWith("Level "))
                buttons << button;
        return buttons;
    }
    // The order of these three matters: each is built with a pointer to the one before it, and
    // destruction in reverse takes the window down before the layer it watches.
    MercatorProjector projector;
    GeoWeatherMap weather{nullptr, &projector};
    WeatherIntensityWindow window{&weather};
};

TEST_F(WeatherIntensityWindowTest, ButtonsDriveTheLayerAndFollowItSilently)
{
    const QList<QPushButton*> buttons = levelButtons();
    ASSERT_EQ(buttons.size(), 8);
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(buttons[level]->text(), QString("Level %1").arg(level));
        EXPECT_EQ(buttons[level]->isChecked(), weather.isLevelVisible(level));
    }

    // Starts from a checked button whatever the layer's default is, so that the first click hides
    // the level and the second shows it again.
    buttons[3]->setChecked(true);
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_FALSE(weather.isLevelVisible(3));
    // A hidden level's button carries no style sheet at all; the background colour returns with
    // the level.
    EXPECT_TRUE(buttons[3]->styleSheet().isEmpty());
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_TRUE(weather.isLevelVisible(3));
    EXPECT_TRUE(buttons[3]->styleSheet().contains("background-color"));

    // Changed elsewhere: the buttons follow without telling the layer back.
    weather.setLevelVisibility(5, !weather.isLevelVisible(5));
    // Created after the visibility change above, so that the spy counts only what
    // updateLevelButtons() itself causes, which must be nothing.
    QSignalSpy styled(&weather, &GeoWeatherMap::styleChanged);
    window.updateLevelButtons();
    EXPECT_EQ(styled.count(), 0);
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(buttons[level]->isChecked(), weather.isLevelVisible(level)) << level;
}

TEST_F(WeatherIntensityWindowTest, TextContrastsWithTheLevelColourAndFollowsColourChanges)
{
    // One dark and one pale colour, (7, 27, 181) and (201, 243, 255), to get each of the two text
    // colours.
    const struct
    {
        const char* color;
        const char* text;
    } cases[] = {{"#071BB5", "color: white"}, {"#C9F3FF", "color: black"}};
    QPushButton* button = levelButtons().value(0);
    ASSERT_NE(button, nullptr);
    // Level 0 has to be visible, since the button of a hidden level has an empty style sheet and
    // no colour to compare.
    weather.setLevelVisibility(0, true);
    window.updateLevelButtons();
    for (const auto& c : cases) {
        QList<QColor> colors(8, QColor(c.color));
        // No updateLevelButtons() call follows: the window has to pick up new colours from the
        // layer by itself. The 255 comes back as the fourth number, as in "rgba(7, 27, 181, 255)".
        weather.setColors(colors, 255);
        const QColor color(c.color);
        EXPECT_TRUE(button->styleSheet().contains(
            QString("rgba(%1, %2, %3, 255)").arg(color.red()).arg(color.green()).arg(color.blue())))
            << button->styleSheet().toStdString();
        EXPECT_TRUE(button->styleSheet().contains(c.text)) << c.color;
    }
}

} // namespace
