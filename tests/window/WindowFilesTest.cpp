// What the window writes into its files: the settings file from one of eight
// lines, and the spectrum export, line by line, with when it is written.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class WindowFiles : public testing::Test {
protected:
    QString Ini() const { return files.filePath("Tonalux.ini"); }
    QString Export() const { return files.filePath("Spectre.xls"); }

    SyntheticTone tone{442.0};
    MessageLog messages;
    QTemporaryDir files;
};

// A file from before the reading existed, of the panel's eight lines, is read
// as it stands (the strongest peak) and written back with the ninth line.
TEST_F(WindowFiles, AnEightLineSettingsFileComesBackAsNineLines)
{
    {
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("13\r\n9\r\n4\r\n12\r\n3\r\n2\r\n 1.02\r\n0\r\n");
    }
    {
        Form1 form{tone, messages, files.path().toStdString()};
        form.show();
        EXPECT_EQ(form.Settings().SampleRateExp, 13);
        EXPECT_EQ(form.Settings().WindowExp, 9);
        EXPECT_EQ(form.Settings().CorrectionText, " 1.02");
        EXPECT_FALSE(form.Settings().ColourMode);
        EXPECT_FALSE(form.Settings().Fundamental);
        EXPECT_EQ(form.Panel().ReadingButton()->text(), "Fondamentale");
        EXPECT_TRUE(form.close());
    }
    EXPECT_EQ(Contents(Ini()), QByteArray("13\r\n9\r\n4\r\n12\r\n3\r\n2\r\n 1.02\r\n0\r\n0\r\n"));
    EXPECT_TRUE(messages.shown.empty());
}

// Closing while running with a setting too long for its line: the analysis
// stops first, then one box says which setting kept the file as it was.
TEST_F(WindowFiles, ASettingTooLongForItsLineKeepsTheFileAndIsToldOnceAfterTheAnalysisStopped)
{
    {
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("13\r\n9\r\n4\r\n12\r\n3\r\n2\r\n1\r\n0\r\n0\r\n");
    }
    struct StateLog : Messages {
        Form1* form = nullptr;
        std::vector<std::pair<std::string, AnalysisState>> shown;
        void ShowMessage(const std::string& text) override { shown.emplace_back(text, form->Controller().State()); }
    } boxes;
    Form1 form{tone, boxes, files.path().toStdString()};
    boxes.form = &form;
    form.show();
    form.Settings().Added.Set("scala", "/" + std::string(5000, 'p'));
    form.Panel().AnalyseButton()->click();
    ASSERT_EQ(form.Controller().State(), AnalysisState::Running);
    EXPECT_TRUE(form.close());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].first.find("« scala » dépasse 4096 octets"), std::string::npos) << boxes.shown[0].first;
    EXPECT_EQ(boxes.shown[0].second, AnalysisState::Idle);
    EXPECT_EQ(Contents(Ini()), QByteArray("13\r\n9\r\n4\r\n12\r\n3\r\n2\r\n1\r\n0\r\n0\r\n"));
}

// The export of a frame of the 442 Hz tone at the default settings: 4096
// lines 8 Hz apart; the band's bins (4 to 1024) hold this frame's magnitudes,
// the strongest at bin 55 (440 Hz); the bins no band has reached hold 0.
TEST_F(WindowFiles, TheExportHoldsTheFramesMagnitudesLineByLine)
{
    Form1 form{tone, messages, files.path().toStdString()};
    form.show();
    form.Controller().Analyse();
    form.Panel().SaveButton()->click();
    EXPECT_FALSE(QFile::exists(Export())) << "written by the next frame, not by the click";
    form.Timer().Tick();
    ASSERT_TRUE(QFile::exists(Export()));

    const QList<QByteArray> lines = Contents(Export()).split('\n');
    ASSERT_EQ(lines.size(), 4097); // 4096 lines, each ending in CR LF
    EXPECT_TRUE(lines.back().isEmpty());
    int strongest = -1;
    long long largest = -1;
    for (int i = 0; i < 4096; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const QList<QByteArray> fields = lines[i].chopped(1).split('\t');
        ASSERT_TRUE(lines[i].endsWith('\r'));
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0], QByteArray::number(8 * i));
        bool whole = false;
        const long long magnitude = fields[1].toLongLong(&whole);
        ASSERT_TRUE(whole) << fields[1].toStdString();
        if (i < 4 || i > 1024)
            EXPECT_EQ(magnitude, 0) << "outside the band";
        else
            EXPECT_GT(magnitude, 0) << "inside the band";
        if (magnitude > largest) {
            largest = magnitude;
            strongest = i;
        }
    }
    EXPECT_EQ(strongest, 55);
    // 100 steps of amplitude over 4096 samples: about 100 · 4096 / 2.
    EXPECT_GT(largest, 150000);
    EXPECT_LT(largest, 210000);

    // One export per click: the next frame writes nothing.
    ASSERT_TRUE(QFile::remove(Export()));
    form.Timer().Tick();
    EXPECT_FALSE(QFile::exists(Export()));
    form.Controller().Stop();
    EXPECT_TRUE(messages.shown.empty());
}

// A save asked for just before "Arrêter" is not lost and not written by the
// stop: the analysis state outlives the run, so the first frame of the next
// run writes it, from that frame's magnitudes.
TEST_F(WindowFiles, ASaveLeftPendingAtStopIsWrittenByTheNextRunsFirstFrame)
{
    Form1 form{tone, messages, files.path().toStdString()};
    form.show();
    form.Controller().Analyse();
    form.Timer().Tick();
    form.Panel().SaveButton()->click();
    form.Panel().StopButton()->click();
    EXPECT_FALSE(QFile::exists(Export()));
    EXPECT_FALSE(form.Panel().SaveButton()->isEnabled());

    tone.SetFrequency(880.4); // bin 110 (880 Hz) at the default settings
    form.Controller().Analyse();
    EXPECT_FALSE(QFile::exists(Export())) << "not at the start, only by a frame";
    form.Timer().Tick();
    const QList<QByteArray> lines = Contents(Export()).split('\n');
    ASSERT_EQ(lines.size(), 4097);
    long long largest = -1;
    int strongest = -1;
    for (int i = 0; i < 4096; ++i) {
        const long long magnitude = lines[i].chopped(1).split('\t').value(1).toLongLong();
        if (magnitude > largest) {
            largest = magnitude;
            strongest = i;
        }
    }
    EXPECT_EQ(strongest, 110) << "the new run's frame, not the old one's";
    ASSERT_TRUE(QFile::remove(Export()));
    form.Timer().Tick();
    EXPECT_FALSE(QFile::exists(Export())) << "written once";
    form.Controller().Stop();
}

} // namespace
} // namespace tonalux
