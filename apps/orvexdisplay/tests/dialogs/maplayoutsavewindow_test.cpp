// The layout name dialog against a real layout store.
#include "maplayoutsavewindow.h"
#include "tooldialogkit.h"

#include "maplayout.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QStringList itemsOf(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Runs the action and returns the text of the warning it raised (empty when none).
QString warningRaisedBy(const std::function<void()>& action)
{
    QString text;
    // Set before the action because the warning blocks inside it. The timer then fires in the
    // box's own event loop, notes title and text and closes the box, which lets the action return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
    action();
    return text;
}

// GoogleTest builds a new fixture for each test. The store is declared before the dialog that
// takes its address, so it is built first and destroyed last. SetUp() runs after the dialog
// exists, so the dialog has to pick up these layouts later.
class MapLayoutSaveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layouts.saveLayout(QStringLiteral("Tower"), QTransform::fromTranslate(1, 2), false);
        layouts.saveLayout(QStringLiteral("Approach"), QTransform::fromScale(2, 2), false);
        layouts.saveLayout(QStringLiteral("Ground"), QTransform(), false);
    }
    MapLayout layouts;
    MapLayoutSaveWindow dialog{&layouts};
    QComboBox* combo = dialog.findChild<QComboBox*>("cboMapLayout");
    QPushButton* remove = dialog.findChild<QPushButton*>("btnDelete");
};

// The names were saved as Tower, Approach, Ground but are listed in sorted order, and "default" is
// not offered.
TEST_F(MapLayoutSaveWindowTest, ProposesNewLayoutWhileDefaultIsCurrentElseTheCurrentName)
{
    const struct
    {
        const char* current;
        const char* proposed;
    } cases[] = {{"default", "New Layout"}, {"Tower", "Tower"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(layouts.setCurrentLayout(c.current));
        // Shown anew for each row, since the proposal has to follow the layout that is current at
        // that moment.
        dialog.show();
        EXPECT_EQ(itemsOf(combo), QStringList({"Approach", "Ground", "Tower"}));
        EXPECT_EQ(dialog.layoutName(), c.proposed);
        dialog.hide();
    }
}

TEST_F(MapLayoutSaveWindowTest, RemovingDefaultIsRefusedAndATypedNameRemovesThatLayout)
{
    dialog.show();
    combo->setCurrentIndex(0); // the current index stays on "Approach"
    combo->setEditText(QStringLiteral("default"));
    EXPECT_EQ(warningRaisedBy([&] { remove->click(); }),
              "Warning|\"default\" layout cannot be removed.");
    // The refusal must leave the store as it was, not just raise the warning.
    EXPECT_EQ(layouts.layoutNames().size(), 3);

    combo->setEditText(QStringLiteral("Tower"));
    EXPECT_TRUE(warningRaisedBy([&] { remove->click(); }).isEmpty());
    EXPECT_EQ(layouts.layoutNames(), QStringList({"Approach", "Ground"}));
    EXPECT_EQ(itemsOf(combo), QStringList({"Approach", "Ground"}));

    // A name that no layout has removes nothing, and in particular not the entry the index points
    // to.
    combo->setEditText(QStringLiteral("Nowhere"));
    remove->click();
    EXPECT_EQ(itemsOf(combo), QStringList({"Approach", "Ground"}));
}

TEST_F(MapLayoutSaveWindowTest, EnterAcceptsAndEscapeCancels)
{
    const struct
    {
        Qt::Key key;
        QDialog::DialogCode result;
    } cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& c : cases) {
        int result = -1;
        // exec() blocks until the dialog closes, so the typing and the key are queued first and
        // run inside its event loop.
        QTimer::singleShot(0, [&] {
            combo->setEditText(QStringLiteral("Sector"));
            QTest::keyClick(combo, c.key);
        });
        result = dialog.exec();
        EXPECT_EQ(result, c.result);
        // The typed name can be read after Escape too, so a caller has to go by the result and not
        // by the name.
        EXPECT_EQ(dialog.layoutName(), "Sector");
    }
}

} // namespace
