// The sound path against a sound server whose sources change while the
// program analyses: its default source changed, the source removed. Each case
// runs the real capture and frame cycle against the private PulseAudio server
// of the sound tests, and prints what happened on lines starting with
// "stress:". The server killed or frozen: ServerFaultTest.cpp.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

namespace tonalux {
namespace {

// `pactl list short <what>` as lines of tab-separated fields.
std::vector<std::vector<std::string>> PactlList(const std::string& what)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(CommandOutput({"pactl", "list", "short", what}));
    std::string line;
    while (std::getline(text, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t'))
            fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The index of the module whose name and arguments start as given, or "".
std::string ModuleIndex(const std::string& name, const std::string& argumentsStart)
{
    for (const auto& row : PactlList("modules"))
        if (row.size() >= 2 && row[1] == name && (row.size() > 2 ? row[2] : "").starts_with(argumentsStart))
            return row[0];
    return {};
}

bool Pactl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"pactl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, std::chrono::seconds(10)) == 0;
}

class SoundStressTest : public testing::TestWithParam<SoundCapture> {
protected:
    SoundStressTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        capture.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }
    void TearDown() override { controller.Stop(); }

    // Analyses until `count` more readouts have come; false when the run
    // ended or they did not come within the time.
    bool ReadMore(std::size_t count, int timeoutMs = 10000)
    {
        const std::size_t target = stages.readouts.size() + count;
        return RunUntil([&] { return stages.readouts.size() >= target || stages.state == AnalysisState::Idle; },
                        timeoutMs)
            && stages.readouts.size() >= target;
    }

    PanelSettings panel;
    LiveStages stages;
    // Made the way this case's parameter makes it.
    std::unique_ptr<Capture> made = GetParam().make(stages, GetParam().startPatience);
    Capture& capture = *made;
    AnalysisController controller{{panel, capture, stages, stages, stages, stages, stages, stages, stages, stages}};
};

// The default source changes while the program records, and the recording
// is moved to it: the server hands the same stream over to the new source, so
// the analysis goes on without a message and reads the new source's tone; it
// never hangs, and every readout is one of the two tones or a window that
// holds both.
TEST_P(SoundStressTest, TheRecordingMovedToAnotherSourceReadsItsTone)
{
    const std::string sinkModule = CommandOutput({"pactl", "load-module", "module-null-sink", "sink_name=tonalux_out2"});
    ASSERT_FALSE(sinkModule.empty());
    const std::string sourceModule = CommandOutput(
        {"pactl", "load-module", "module-remap-source", "source_name=tonalux_in2", "master=tonalux_out2.monitor"});
    ASSERT_FALSE(sourceModule.empty());
    struct Restore {
        ~Restore()
        {
            Pactl({"set-default-source", "tonalux_in"});
            Pactl({"unload-module", source.substr(0, source.find('\n'))});
            Pactl({"unload-module", sink.substr(0, sink.find('\n'))});
        }
        std::string sink, source;
    } restore{sinkModule, sourceModule};

    Tone first(442.0);
    ASSERT_TRUE(first.Playing());
    Tone second(660.0, "tonalux_out2");
    ASSERT_TRUE(second.Playing());
    controller.Analyse();
    ASSERT_TRUE(ReadMore(3));
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);

    ASSERT_TRUE(Pactl({"set-default-source", "tonalux_in2"}));
    std::string output;
    for (const auto& row : PactlList("source-outputs"))
        // A client's recording: PulseAudio names it by its protocol module,
        // PipeWire by itself, and lists its own streams with no client.
        if (row.size() >= 4 && row[2] != "-" && (row[3] == "protocol-native.c" || row[3] == "PipeWire"))
            output = row[0];
    ASSERT_FALSE(output.empty()) << "the recording is not among the source outputs";
    const std::size_t before = stages.readouts.size();
    ASSERT_TRUE(Pactl({"move-source-output", output, "tonalux_in2"}));

    QElapsedTimer timer;
    timer.start();
    const auto readsTheNewTone = [&] {
        const std::size_t n = stages.readouts.size();
        return n >= before + 3 && std::abs(Hz(stages.readouts[n - 1]) - 660.0) <= 3.0
            && std::abs(Hz(stages.readouts[n - 2]) - 660.0) <= 3.0;
    };
    RunUntil([&] { return stages.state == AnalysisState::Idle || readsTheNewTone(); }, 10000);
    const qint64 toNewTone = timer.elapsed();
    ASSERT_TRUE(readsTheNewTone()) << (stages.state == AnalysisState::Idle ? "stopped: " : "still running: ")
                                   << (stages.messages.empty() ? std::string() : stages.messages.front())
                                   << "; last read " << stages.readouts.back();
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
    int between = 0;
    for (std::size_t i = before; i < stages.readouts.size(); ++i) {
        const double f = Hz(stages.readouts[i]);
        between += std::abs(f - 442.0) > 3.0 && std::abs(f - 660.0) > 3.0;
    }
    EXPECT_LE(between, 2) << "readouts that are neither tone";
    std::printf("stress: source moved: reads the new tone %lld ms after the move, %zu readouts between the tones, "
                "%ld windows dropped\n",
                static_cast<long long>(toNewTone), static_cast<std::size_t>(between), WindowsDropped(capture));
}

// The modules that provide the sources are unloaded while the program
// records. With the remapped source gone the server moves the recording to
// the one left (the sink's monitor, which hears the same tone): the analysis
// goes on. With no source left the run ends with a message within seconds,
// and once the sources are back an analysis reads the tone again.
TEST_P(SoundStressTest, TheSourceRemovedEndsTheRunAndItsReturnIsUsed)
{
    const std::string remap = ModuleIndex("module-remap-source", "source_name=tonalux_in ");
    ASSERT_FALSE(remap.empty()) << "no module provides tonalux_in";
    const std::string sink = ModuleIndex("module-null-sink", "sink_name=tonalux_out ");
    ASSERT_FALSE(sink.empty()) << "no module provides tonalux_out";
    // The server's second source goes first, with the sink whose monitor it
    // remaps, so the default sink's monitor is the one left when the
    // default source goes. pipewire-pulse puts a stand-in sink in place of
    // the last one to go (module-always-sink), where the PulseAudio test
    // server has none: it goes as well, so that removing every source leaves
    // none on either server.
    const std::string sine = ModuleIndex("module-remap-source", "source_name=tonalux_sine ");
    ASSERT_FALSE(sine.empty()) << "no module provides tonalux_sine";
    const std::string sineSink = ModuleIndex("module-null-sink", "sink_name=tonalux_sine_out");
    ASSERT_FALSE(sineSink.empty()) << "no module provides the sink tonalux_sine records";
    for (const std::string& module : {sine, sineSink, ModuleIndex("module-always-sink", "")})
        ASSERT_TRUE(module.empty() || Pactl({"unload-module", module})) << "module " << module << " stays";
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        controller.Analyse();
        ASSERT_TRUE(ReadMore(3));

        ASSERT_TRUE(Pactl({"unload-module", remap}));
        EXPECT_TRUE(ReadMore(4)) << "the recording moved to the monitor stopped";
        EXPECT_EQ(stages.state, AnalysisState::Running);
        EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
        EXPECT_TRUE(stages.messages.empty());

        ASSERT_TRUE(Pactl({"unload-module", sink}));
    }
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 10000))
        << "still analysing 10 s after every source went away";
    const qint64 toIdle = timer.elapsed();
    ASSERT_EQ(stages.messages.size(), 1u);
    EXPECT_EQ(stages.messages[0], kCaptureStalledText);

    ASSERT_TRUE(Pactl({"load-module", "module-null-sink", "sink_name=tonalux_out",
                       "sink_properties=device.description=Tonalux-test-output"}));
    ASSERT_TRUE(Pactl({"load-module", "module-remap-source", "source_name=tonalux_in", "master=tonalux_out.monitor",
                       "source_properties=device.description=Tonalux-test-input"}));
    ASSERT_TRUE(Pactl({"set-default-sink", "tonalux_out"}));
    ASSERT_TRUE(Pactl({"set-default-source", "tonalux_in"}));
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        stages.readouts.clear();
        controller.Analyse();
        ASSERT_TRUE(ReadMore(3)) << (stages.messages.size() > 1 ? stages.messages.back() : std::string());
        EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
        EXPECT_EQ(stages.messages.size(), 1u);
        controller.Stop();
    }
    std::printf("stress: source removed: moved to the monitor and read on; every source removed: Idle with the "
                "message %lld ms after; reads %s once they are back\n",
                static_cast<long long>(toIdle), stages.readouts.back().c_str());
    // The server's silent player went with the sink: a fresh server for the
    // tests that follow.
    ASSERT_TRUE(RunServerScript("start"));
}

INSTANTIATE_TEST_SUITE_P(Captures, SoundStressTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

} // namespace
} // namespace tonalux
