#include <QApplication>

#include <gtest/gtest.h>

// Pixmaps, fonts and the canvas widget need an application object; the tests
// run on the offscreen platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
