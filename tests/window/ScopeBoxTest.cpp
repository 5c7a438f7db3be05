#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "window/ScopeBox.h"

namespace tonalux {
namespace {

// The trace area where the main window has it, on a window of its own, as
// the screen shows it after each frame's repaint.
class ScopeBoxTest : public ::testing::Test {
protected:
    ScopeBoxTest()
    {
        window.resize(1000, 200);
        scope->setGeometry(0, 24, 1000, 121);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // One frame: the trace cleared, then a window of n samples plotted
    // through PlotTrace, or one dot at a time.
    void Frame(const std::uint8_t* samples, int n, bool dotByDot = false)
    {
        scope->ClearTrace();
        if (dotByDot) {
            for (int i = 0; i < n; ++i)
                scope->PlotPoint(i, n, samples[i]);
        } else {
            scope->PlotTrace(samples, n);
        }
        QApplication::processEvents();
    }

    QImage Screen()
    {
        return window.screen()->grabWindow(window.winId()).toImage().copy(scope->geometry()).convertToFormat(
            QImage::Format_RGB32);
    }

    // The rows of the screen's trace that hold a dot.
    std::set<int> Rows()
    {
        const QImage shot = Screen();
        std::set<int> rows;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(0, 0, 0)) {
                    EXPECT_EQ(shot.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;
                    rows.insert(y);
                }
        return rows;
    }

    QWidget window;
    ScopeBox* scope = new ScopeBox(&window);
    std::array<std::uint8_t, kMaxWindow> loud{};
    std::array<std::uint8_t, kMaxWindow> quiet{};
    std::array<std::uint8_t, kMaxWindow> wave{};

    void SetUp() override
    {
        for (int i = 0; i < kMaxWindow; ++i) {
            loud[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 128 : 255);
            quiet[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 120 : 136);
            wave[i] = static_cast<std::uint8_t>((i * 37 + i * i / 5) % 256);
        }
    }
};

// Each frame repaints the rows its dots span and those the frame before
// spanned: none of the earlier dots stays, however the frames alternate,
// whichever way they were plotted, and a picture taken of the area between
// two frames (which uses the waiting dots up) leaves the screen as it is.
TEST_F(ScopeBoxTest, EachFrameShowsItsOwnDotsAndNoneOfTheFramesBefore)
{
    const std::set<int> loudRows{0, 60, 120};
    const std::set<int> quietRows{56, 64};
    for (const bool dotByDot : {false, true}) {
        SCOPED_TRACE(dotByDot ? "dot by dot" : "whole window");
        Frame(loud.data(), 4096, dotByDot);
        EXPECT_EQ(Rows(), loudRows);
        Frame(quiet.data(), 4096, dotByDot);
        EXPECT_EQ(Rows(), quietRows);
        Frame(loud.data(), 4096, dotByDot);
        EXPECT_EQ(Rows(), loudRows);
        scope->grab();
        Frame(quiet.data(), 256, dotByDot);
        EXPECT_EQ(Rows(), quietRows);
        // A frame whose paint never came, then another.
        scope->ClearTrace();
        scope->PlotTrace(loud.data(), 4096);
        Frame(quiet.data(), 4096, dotByDot);
        EXPECT_EQ(Rows(), quietRows);
    }
}

// The whole window at once lands every dot where plotting it alone does.
TEST_F(ScopeBoxTest, AWholeWindowPlotsTheDotsThatPlottingThemOneByOneDoes)
{
    for (const int n : {256, 1000, 4096}) {
        SCOPED_TRACE(n);
        Frame(wave.data(), n, true);
        const QImage byDot = Screen();
        Frame(wave.data(), n, false);
        EXPECT_EQ(Screen(), byDot);
        EXPECT_EQ(scope->PendingDots(), 0);
    }
}

} // namespace
} // namespace tonalux
