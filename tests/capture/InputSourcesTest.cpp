// The "Entrée" list on PortAudio's path: which of the devices a scan reports
// are listed, what the settings keep of each, and how the user tells apart
// devices of the same name.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "capture/PortAudioDriver.h"
#include "tests/common/CaseNames.h"

namespace tonalux {
namespace {

constexpr const char* kAlsa = "ALSA";
constexpr const char* kJack = "JACK Audio Connection Kit";

struct InputsCase {
    std::string name;
    std::vector<PortAudioDevice> devices;
    std::vector<SoundSource> listed;
};

void PrintTo(const InputsCase& c, std::ostream* out) { *out << c.name; }

class InputSourcesTest : public testing::TestWithParam<InputsCase> {};

TEST_P(InputSourcesTest, ListsTheDevicesWithInputChannels)
{
    EXPECT_EQ(InputSources(GetParam().devices), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, InputSourcesTest,
    testing::Values(
        InputsCase{"no devices", {}, {}},
        InputsCase{"outputs only", {{kAlsa, "HDMI 0", 0}, {kAlsa, "front", 0}}, {}},
        // The order is the scan's; outputs between inputs leave no gap.
        InputsCase{"inputs among outputs",
                   {{kAlsa, "HDA Intel PCH: ALC892 Analog (hw:0,0)", 2},
                    {kAlsa, "HDMI 0", 0},
                    {kAlsa, "pulse", 32},
                    {kAlsa, "default", 32}},
                   {{"ALSA: HDA Intel PCH: ALC892 Analog (hw:0,0)", "HDA Intel PCH: ALC892 Analog (hw:0,0)"},
                    {"ALSA: pulse", "pulse"},
                    {"ALSA: default", "default"}}},
        // The same name under two host APIs: both named apart, both shown
        // with their host API; a device of another name is not.
        InputsCase{"name under two host apis",
                   {{kAlsa, "system", 2}, {kJack, "system", 2}, {kAlsa, "default", 2}},
                   {{"ALSA: system", "system (ALSA)"},
                    {"JACK Audio Connection Kit: system", "system (JACK Audio Connection Kit)"},
                    {"ALSA: default", "default"}}},
        // An output of the same name is not listed, so nothing repeats.
        InputsCase{"name repeated by an output",
                   {{kAlsa, "system", 0}, {kJack, "system", 2}},
                   {{"JACK Audio Connection Kit: system", "system"}}}),
    [](const auto& info) { return test::CaseName(info.param.name); });

} // namespace
} // namespace tonalux
