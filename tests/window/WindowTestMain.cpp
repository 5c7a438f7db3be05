#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

// The widgets need one application object for the whole run, made before any
// test and ended after the last one, while Qt's own statics still stand.
// Without a chosen platform they draw offscreen, so listing the tests (ctest
// does, without the test environment) needs no display either.
//
// --device-pixel-ratio=N: the run is meant for a screen of that density (set
// through QT_SCALE_FACTOR); a run that does not get it fails rather than
// passing at the ordinary density.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A program that dies of a signal keeps the lines it printed up to then:
    // ctest reads them through a pipe, where they would wait in a buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    static constexpr char kRatio[] = "--device-pixel-ratio=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kRatio, sizeof kRatio - 1) != 0)
            continue;
        const double wanted = std::stod(argv[i] + sizeof kRatio - 1);
        if (app.devicePixelRatio() != wanted) {
            std::fprintf(stderr, "the screen's device pixel ratio is %g, not %g\n", app.devicePixelRatio(), wanted);
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
