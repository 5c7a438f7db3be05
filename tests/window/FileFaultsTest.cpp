// The window against files that misbehave, on real file systems: a small
// tmpfs mounted for the test (the tests run as root), read-only or full.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "files/SettingsFile.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

const QByteArray kSaved("12\r\n8\r\n4\r\n12\r\n3\r\n2\r\n0.98\r\n1\r\n");

// A tmpfs of `kib` KiB mounted on a fresh directory for one test.
class Mount {
public:
    explicit Mount(int kib, bool readOnly = false)
    {
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
        mounted_ = mount("tonalux-test", Path().c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
        error_ = mounted_ ? "" : std::strerror(errno);
    }
    ~Mount()
    {
        if (mounted_)
            umount2(Path().c_str(), MNT_DETACH);
    }
    std::string Path() const { return dir_.path().toStdString(); }
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    // Remounts read-only once the files a test needs are in place.
    bool MakeReadOnly() { return mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

    // Fills what is left, so the next write finds the disk full.
    void Fill() const
    {
        std::ofstream filler(Path() + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string error_;
};

QByteArray Contents(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class FileFaultsTest : public testing::Test {
protected:
    SyntheticTone tone{442.0};
    MessageLog messages;
};

TEST_F(FileFaultsTest, AFullDiskKeepsThePreviousFilesAndTellsTheUserOnce)
{
    Mount disk(64);
    ASSERT_TRUE(disk.Mounted()) << "cannot mount a tmpfs: " << disk.Error();
    {
        std::ofstream ini(disk.Path() + "/Tonalux.ini", std::ios::binary);
        ini << kSaved.toStdString();
    }
    disk.Fill();

    Form1 form{tone, messages, disk.Path()};
    form.show();
    EXPECT_EQ(form.Settings().SampleRateExp, 12); // the saved settings were read
    // An export that cannot be written: told once, the analysis goes on.
    form.Panel().AnalyseButton()->click();
    for (int k = 0; k < 3; ++k) {
        form.Panel().SaveButton()->click();
        form.Timer().Tick();
    }
    EXPECT_EQ(form.Controller().State(), AnalysisState::Running);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(disk.Path() + "/Spectre.xls")));

    // Closing cannot save over the old settings: the old file stays whole.
    form.Panel().StopButton()->click();
    form.Panel().ScrollBar(Bar::SampleRate)->setValue(15);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(Contents(disk.Path() + "/Tonalux.ini"), kSaved);
}

TEST_F(FileFaultsTest, AReadOnlyProgramDirectorySendsBothFilesToTheConfigDirectory)
{
    Mount program(64);
    ASSERT_TRUE(program.Mounted()) << "cannot mount a tmpfs: " << program.Error();
    ASSERT_TRUE(program.MakeReadOnly());
    QTemporaryDir home;
    const std::filesystem::path config = home.path().toStdString() + "/config/Tonalux";

    const auto chosen = SettingsLocation(program.Path(), config);
    EXPECT_EQ(chosen, config);
    {
        Form1 form{tone, messages, chosen};
        form.show();
        form.Panel().ScrollBar(Bar::Window)->setValue(10);
        form.Panel().AnalyseButton()->click();
        form.Panel().SaveButton()->click();
        form.Timer().Tick();
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(config / "Spectre.xls"));
    // Read back from there at the next start.
    Form1 again{tone, messages, SettingsLocation(program.Path(), config)};
    EXPECT_EQ(again.Settings().WindowExp, 10);
}

struct StartCase {
    const char* name;
    void (*prepare)(const std::string& dir);
    bool toldAtClose; // whether closing cannot write the settings
    bool defaults;    // whether nothing usable is read: the defaults
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartFaults : public FileFaultsTest, public testing::WithParamInterface<StartCase> {};

// Whatever lies where the settings file should be, the window starts with what
// it can use and keeps running.
TEST_P(StartFaults, TheWindowStartsWithWhatItCanUse)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    GetParam().prepare(path);

    Form1 form{tone, messages, path};
    form.show();
    form.Panel().AnalyseButton()->click();
    form.Timer().Tick();
    EXPECT_EQ(form.Controller().State(), AnalysisState::Running);
    EXPECT_EQ(form.Controller().FramesRun(), 1);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const int position = form.Settings().Position(static_cast<Bar>(bar));
        EXPECT_GE(position, kBarRanges[bar].min);
        EXPECT_LE(position, kBarRanges[bar].max);
        if (GetParam().defaults) {
            EXPECT_EQ(position, PanelSettings{}.Position(static_cast<Bar>(bar))) << "bar " << bar;
        }
    }
    if (GetParam().defaults) {
        EXPECT_EQ(form.Panel().Field(Bar::SampleRate)->text(), "32768");
    }
    EXPECT_TRUE(messages.shown.empty());
    // The window closes all the same; a file it cannot write is told once,
    // by its name.
    EXPECT_TRUE(form.close());
    ASSERT_EQ(messages.shown.size(), GetParam().toldAtClose ? 1u : 0u);
    if (GetParam().toldAtClose) {
        EXPECT_NE(messages.shown[0].find("Tonalux.ini"), std::string::npos) << messages.shown[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartFaults,
    testing::Values(
        StartCase{"DirectoryWhereTheFileShouldBe",
                  [](const std::string& dir) { std::filesystem::create_directory(dir + "/Tonalux.ini"); }, true,
                  true},
        StartCase{"PipeWhereTheFileShouldBe",
                  [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/Tonalux.ini").c_str(), 0644), 0); },
                  false, true},
        StartCase{"AMegabyteOfRandomBytes",
                  [](const std::string& dir) {
                      std::ofstream ini(dir + "/Tonalux.ini", std::ios::binary);
                      std::mt19937 random(20091201);
                      for (int k = 0; k < (1 << 20); ++k)
                          ini.put(static_cast<char>(random()));
                  },
                  false, false},
        StartCase{"NoFileAtAll", [](const std::string&) {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
