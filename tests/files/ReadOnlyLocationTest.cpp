// Where a run that only reads its settings looks for them: the directory the
// window chooses, found without creating or writing anything.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "files/SettingsFile.h"
#include "tests/files/TempDirectory.h"

namespace tonalux::test {
namespace {

struct Place {
    const char* name;
    bool programReadOnly; // the program's directory on a read-only mount
    bool system;          // the program's directory named as /usr/bin
    bool configExists;
    bool configReadOnly; // the configuration directory's parent on a read-only mount
    const char* chosen;  // "program" or "config"
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class ReadOnlyLocationTest : public TempDirectoryTest, public testing::WithParamInterface<Place> {
protected:
    void TearDown() override
    {
        for (const auto& mount : mounts_)
            ::umount2(mount.c_str(), MNT_DETACH);
        TempDirectoryTest::TearDown();
    }
    std::filesystem::path ReadOnlyMount(const std::string& name)
    {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path);
        if (::mount("tonalux-test", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            throw std::runtime_error("cannot mount a tmpfs: " + std::string(std::strerror(errno)));
        mounts_.push_back(path);
        return path;
    }
    std::vector<std::filesystem::path> mounts_;
};

// Both answers agree, and asking the read-only way leaves every directory as
// it was (no probe file, no configuration directory made).
TEST_P(ReadOnlyLocationTest, AgreesWithTheWindowAndWritesNothing)
{
    const Place& place = GetParam();
    std::filesystem::path program = place.programReadOnly ? ReadOnlyMount("program") : dir_ / "program";
    std::filesystem::create_directories(program);
    const std::filesystem::path configParent = place.configReadOnly ? ReadOnlyMount("home") : dir_ / "home";
    std::filesystem::create_directories(configParent);
    const auto config = configParent / ".config" / "Tonalux";
    if (place.configExists && !place.configReadOnly)
        std::filesystem::create_directories(config);
    if (place.system)
        program = "/usr/bin";

    const auto before = Names();
    const auto read = ReadOnlySettingsLocation(program, config);
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(std::filesystem::exists(config), place.configExists && !place.configReadOnly);
    if (!place.system) {
        EXPECT_TRUE(std::filesystem::is_empty(program));
    }

    EXPECT_EQ(read, std::string(place.chosen) == "program" ? program : config);
    // The window's own choice (which may create the configuration directory).
    EXPECT_EQ(SettingsLocation(program, config), read);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadOnlyLocationTest,
    testing::Values(Place{"WritableProgramDirectory", false, false, true, false, "program"},
                    Place{"SystemDirectory", false, true, true, false, "config"},
                    Place{"SystemDirectoryConfigNotYetMade", false, true, false, false, "config"},
                    Place{"ReadOnlyProgramDirectory", true, false, true, false, "config"},
                    Place{"ReadOnlyProgramConfigNotYetMade", true, false, false, false, "config"},
                    Place{"NothingWritable", true, false, false, true, "program"}),
    [](const testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux::test
