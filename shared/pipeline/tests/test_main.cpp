#include <gtest/gtest.h>

#include <QCoreApplication>

// The store and the alert manager start timers, which want an application.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
