// Both files the program writes, the settings and the spectrum export, against
// the ways a write fails: each failure leaves what was there as it was, leaves
// nothing beside it, and is reported (the settings' error goes back to the
// window, which tells the user; the export tells the user itself).

#include "files/SettingsFile.h"
#include "files/SpectrumFile.h"

#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "TempDirectory.h"

namespace tonalux {
namespace {

using test::FileSizeLimit;
namespace fs = std::filesystem;

class MessageRecorder : public Messages {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// One of the two files, written the way the program writes it.
struct Written {
    const char* name;
    const char* fileName;
    // Writes it, with content `take` tells from any other take; false with
    // `error` set (the settings) or a message shown (the export) when the
    // write fails.
    bool (*write)(const fs::path& file, int take, MessageRecorder& messages, std::error_code& error);
};

const Written kSettings{"Settings", kSettingsFileName, [](const fs::path& file, int take, MessageRecorder&, std::error_code& error) {
                            PanelSettings settings;
                            settings.SampleRateExp = static_cast<std::int16_t>(12 + take);
                            return SaveSettings(file, settings, error);
                        }};

const Written kExport{"Export", kSpectrumFileName, [](const fs::path& file, int take, MessageRecorder& messages, std::error_code&) {
                          const std::vector<double> magnitude(4096, 42.0 + take);
                          const std::size_t before = messages.shown.size();
                          SpectrumFile(file, messages).WriteSpectrum(32768, 4096, magnitude.data());
                          return messages.shown.size() == before;
                      }};

enum class Fault {
    FullDisk,              // room for part of the file only, over a previous file
    DirectoryUnderTheName, // a directory where the file goes
    FileForTheDirectory,   // a file where its directory should be
};

struct WriteFailure {
    std::string name;
    Written written;
    Fault fault;
    std::errc error; // what the settings' write reports
};

void PrintTo(const WriteFailure& c, std::ostream* out) { *out << c.name; }

std::vector<WriteFailure> WriteFailures()
{
    std::vector<WriteFailure> cases;
    for (const Written& written : {kSettings, kExport}) {
        const std::string file = written.name;
        cases.push_back({file + "OnAFullDisk", written, Fault::FullDisk, std::errc::file_too_large});
        cases.push_back(
            {file + "WhereADirectoryIs", written, Fault::DirectoryUnderTheName, std::errc::is_a_directory});
        cases.push_back(
            {file + "InADirectoryThatIsAFile", written, Fault::FileForTheDirectory, std::errc::not_a_directory});
    }
    return cases;
}

class WriteFailureTest : public test::TempDirectoryTest, public testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteFailureTest, LeavesWhatWasThereAndIsReported)
{
    const WriteFailure& c = GetParam();
    MessageRecorder messages;
    std::error_code error;
    fs::path target = dir_ / c.written.fileName; // the file written
    fs::path file = target;                      // what lies in the directory afterwards
    std::string before;
    bool failed = false;
    switch (c.fault) {
    case Fault::FullDisk: {
        ASSERT_TRUE(c.written.write(file, 0, messages, error)) << error.message();
        before = ReadBytes(file);
        const FileSizeLimit full(16);
        failed = !c.written.write(file, 1, messages, error);
        break;
    }
    case Fault::DirectoryUnderTheName:
        fs::create_directory(file);
        failed = !c.written.write(file, 1, messages, error);
        EXPECT_TRUE(fs::is_directory(file));
        EXPECT_TRUE(fs::is_empty(file));
        break;
    case Fault::FileForTheDirectory:
        WriteBytes(dir_ / "notadirectory", "x");
        before = "x";
        file = dir_ / "notadirectory";
        target = file / c.written.fileName;
        failed = !c.written.write(target, 1, messages, error);
        break;
    }
    EXPECT_TRUE(failed);
    if (c.fault != Fault::DirectoryUnderTheName) {
        EXPECT_EQ(ReadBytes(file), before) << "what was there was changed";
    }
    // Nothing left beside it: no temporary file, no probe.
    EXPECT_EQ(Names(), std::vector<std::string>{file.filename().string()});
    if (c.written.fileName == std::string(kSettingsFileName)) {
        EXPECT_EQ(error, c.error) << error.message();
        EXPECT_TRUE(messages.shown.empty()) << "the window tells the user, not the file";
    } else {
        // Told once, naming the file.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].find(target.string()), std::string::npos) << messages.shown[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFailureTest, testing::ValuesIn(WriteFailures()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tonalux
