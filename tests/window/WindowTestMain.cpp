#include <gtest/gtest.h>

#include <QApplication>

// The window tests need a QApplication for their whole run. Without a chosen
// platform they draw offscreen, so listing the tests needs no display either.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
