// The tile download form is a form only: it acts on nothing and keeps what was typed.
#include "bingmapsdownloaderwindow.h"
#include "tooldialogkit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Runs the form through one session of editing, clicking, closing and reopening, reading the same
// widgets throughout.
TEST(BingMapsDownloaderWindow, StartAndStopChangeNothingAndTypedValuesStay)
{
    BingMapsDownloaderWindow window;
    window.show();
    auto* from = child<QSpinBox>(window, "spnLevelMin");
    auto* to = child<QSpinBox>(window, "spnLevelMax");
    auto* centre = child<QLineEdit>(window, "edtCenter");
    auto* progress = child<QProgressBar>(window, "pgbProgress");
    // The bar already reads four steps at the start, before a range is entered, so this text does
    // not come from the level boxes.
    EXPECT_EQ(progress->text(), "0/4");
    from->setValue(15);
    to->setValue(3); // a "from" above "to" is accepted
    QTest::keyClicks(centre, "not checked at all");
    child<QSpinBox>(window, "spnRange")->setValue(120);

    // Both buttons are pressed while the range is still 15 to 3, and neither the log nor the
    // progress value may react.
    for (const char* name : {"btnStart", "btnStop"})
        QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
    EXPECT_TRUE(child<QPlainTextEdit>(window, "txtLog")->toPlainText().isEmpty());
    EXPECT_EQ(progress->value(), 0);
    for (const char* name : {"edtDirectory", "edtImagery", "edtLanguage"})
        EXPECT_TRUE(child<QLineEdit>(window, name)->text().isEmpty()) << name;

    // Close has to hide the window without resetting it. The window lives on the stack, so the
    // widget pointers fetched above stay usable after it is shown again.
    QTest::mouseClick(child<QPushButton>(window, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(from->value(), 15);
    EXPECT_EQ(to->value(), 3);
    EXPECT_EQ(centre->text(), "not checked at all");
    EXPECT_EQ(child<QSpinBox>(window, "spnRange")->value(), 120);
}

} // namespace
