// The file analysis command's own function, in the test's process: its exit
// status and its messages, without starting the program.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"
#include "window/AnalyseCommand.h"

namespace tonalux::test {
namespace {

class AnalyseRun : public TempDirectoryTest {
protected:
    void SetUp() override
    {
        TempDirectoryTest::SetUp();
        // No settings but the defaults: an empty home of its own.
        ::setenv("HOME", dir_.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        WriteSound(dir_ / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32768, 1, Tone(440.0, 32768, 1, 1.0));
    }

    // The status, with standard error kept in `err` and the table in `table`.
    int Run(std::vector<std::string> files, std::FILE* out)
    {
        CommandRequest request;
        request.action = CommandAction::Analyse;
        for (std::string& file : files)
            request.files.push_back(file[0] == '/' ? file : (dir_ / file).string());
        testing::internal::CaptureStderr();
        const int status = RunAnalyseCommand(request, out);
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    std::string Table(std::FILE* out)
    {
        std::rewind(out);
        std::string text;
        for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
            text += static_cast<char>(c);
        return text;
    }

    std::string err;
};

TEST_F(AnalyseRun, StatusIsZeroOnlyWhenEveryFileWasAnalysedAndTheTableWritten)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Run({"a.wav"}, out), 0);
    EXPECT_EQ(err, "");
    const std::string table = Table(out);
    EXPECT_EQ(table.rfind("fichier\tdebut_s\tfrequence_Hz\tnote\tcents\n", 0), 0u);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + 8); // one second of 125 ms windows
    std::fclose(out);

    for (const char* bad : {"absent.wav", "/dev/null", "/"}) {
        out = std::tmpfile();
        EXPECT_EQ(Run({bad, "a.wav"}, out), 1) << bad;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(bad), std::string::npos) << err;
        const std::string table = Table(out);
        EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + 8) << bad << ": the good file's rows still come";
        std::fclose(out);
    }
}

// A stream that takes nothing, as a full disk does.
std::FILE* FullDisk()
{
    cookie_io_functions_t full{};
    full.write = [](void*, const char*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    return ::fopencookie(nullptr, "w", full);
}

TEST_F(AnalyseRun, ATableThatCannotBeWrittenFailsWithOneMessage)
{
    std::FILE* full = FullDisk();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(Run({"a.wav", "a.wav"}, full), 1);
    EXPECT_EQ(err, "tonalux : sortie standard : le tableau n'a pas pu être écrit (disque plein)\n");
    std::fclose(full);
}

} // namespace
} // namespace tonalux::test
