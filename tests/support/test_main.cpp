// Test entry: a QApplication exists for every test, so widget code runs
// offscreen, or under Xvfb for the X11 tests.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
#ifndef QM_X11_TEST
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The widget tests on another platform than the one their test runner
    // sets, e.g. on an X server, where accessibility can be switched on.
    if (const QByteArray platform = qgetenv("QM_TEST_QPA_PLATFORM"); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
