#include <QApplication>
#include <gtest/gtest.h>

// The widgets need one application object, made before any test and ended
// after the last one, while Qt's own statics still stand. Listing the tests
// (ctest does, without the test environment) needs no display.
int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
