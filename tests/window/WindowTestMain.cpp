#include <gtest/gtest.h>

#include <QApplication>

// The widgets need one application object for the whole run, made before any
// test and ended after the last one, while Qt's own statics still stand.
// Without a chosen platform they draw offscreen, so listing the tests (ctest
// does, without the test environment) needs no display either.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
