// The "Entrée" list of the real window (offscreen), over a synthetic tone
// that offers two inputs: where it sits, what it lists, and how a choice is
// kept in the settings file and handed to the capture.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "common/Twips.h"
#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "files/SettingsFile.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct Silent : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// A tone with inputs to choose from; it remembers what it was asked for.
class ToneWithInputs : public SyntheticTone {
public:
    std::vector<SoundSource> Sources() const override { return sources; }
    void ChooseSource(const std::string& name) override { chosen.push_back(name); }
    void Change(std::vector<SoundSource> list)
    {
        sources = std::move(list);
        NotifySourcesChanged();
    }

    std::vector<SoundSource> sources{{"usb_in", "Micro USB"}, {"out.monitor", "Monitor of Speakers"}};
    std::vector<std::string> chosen;
};

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The panel's nine lines at their defaults, then what follows.
void WriteSettings(const std::string& path, const std::string& added)
{
    std::ofstream(path, std::ios::binary) << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" << added;
}

QStringList Entries(const QComboBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

class SourceListTest : public testing::Test {
protected:
    std::string SettingsPath() const { return files.path().toStdString() + "/" + kSettingsFileName; }

    Form1& Open()
    {
        form.reset(); // one window at a time holds the capture's handlers
        form = std::make_unique<Form1>(capture, messages, files.path().toStdString());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    QComboBox& List() { return *form->findChild<QComboBox*>("SourceList"); }

    void Choose(int index)
    {
        List().setCurrentIndex(index);
        emit List().activated(index);
    }

    ToneWithInputs capture;
    Silent messages;
    QTemporaryDir files;
    std::unique_ptr<Form1> form;
};

TEST_F(SourceListTest, SitsUnderTheReadingToggleWithItsCaption)
{
    Open();
    auto* panel = form->findChild<QFrame*>("Frame2");
    auto* list = form->findChild<QComboBox*>("SourceList");
    auto* caption = form->findChild<QLabel*>("SourceCaption");
    ASSERT_TRUE(panel && list && caption);
    EXPECT_EQ(list->parentWidget(), panel);
    EXPECT_EQ(caption->parentWidget(), panel);
    EXPECT_EQ(caption->text().toStdString(), "Entrée");
    EXPECT_EQ(caption->geometry(), QRect(Px(5460), Px(1080), Px(1275), Px(255)));
    EXPECT_EQ(list->geometry(), QRect(Px(6780), Px(1020), Px(3915), Px(315)));
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(list->isVisible());
}

TEST_F(SourceListTest, ListsTheDefaultFirstThenEachInputAndFollowsChanges)
{
    Open();
    EXPECT_EQ(Entries(List()).join('|').toStdString(), "Par défaut|Micro USB|Monitor of Speakers");
    EXPECT_EQ(List().currentIndex(), 0);
    capture.Change({{"usb_in", "Micro USB"}});
    EXPECT_EQ(Entries(List()).join('|').toStdString(), "Par défaut|Micro USB");
}

// A choice is handed to the capture at once, running or not, and kept as an
// added line of the settings file; choosing the default removes the line.
TEST_F(SourceListTest, AChoiceIsKeptInTheSettingsFile)
{
    Open();
    Choose(2);
    EXPECT_EQ(capture.chosen.back(), "out.monitor");
    form->Controller().Analyse();
    Choose(1);
    EXPECT_EQ(capture.chosen.back(), "usb_in");
    form->close();
    EXPECT_NE(FileText(SettingsPath()).find("\r\nentree=usb_in\r\n"), std::string::npos) << FileText(SettingsPath());

    Open(); // reads the file just written
    EXPECT_EQ(List().currentText().toStdString(), "Micro USB");
    EXPECT_EQ(capture.chosen.back(), "usb_in");
    Choose(0);
    EXPECT_EQ(capture.chosen.back(), "");
    form->close();
    EXPECT_EQ(FileText(SettingsPath()).find("entree="), std::string::npos) << FileText(SettingsPath());
    EXPECT_TRUE(messages.shown.empty());
}

// An input saved in the file but absent now: the default is shown, nothing
// is said, and the file keeps the input until the user chooses another.
TEST_F(SourceListTest, ASavedInputThatIsAbsentGivesTheDefaultAndStaysInTheFile)
{
    WriteSettings(SettingsPath(), "entree=usb_gone\r\n");
    Open();
    EXPECT_EQ(List().currentIndex(), 0);
    EXPECT_EQ(capture.chosen.back(), "usb_gone");
    form->close();
    EXPECT_NE(FileText(SettingsPath()).find("\r\nentree=usb_gone\r\n"), std::string::npos) << FileText(SettingsPath());

    // It comes back while the program runs: it is shown as chosen.
    Open();
    capture.Change({{"usb_gone", "Micro USB"}});
    EXPECT_EQ(List().currentText().toStdString(), "Micro USB");
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace tonalux
