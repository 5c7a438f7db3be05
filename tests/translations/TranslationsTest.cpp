/*
 * Runs one test per path listed in TONALUX_TS_FILES. The test copies its file into a work
 * directory, has lupdate update that copy, then reads the copy's XML and fails with one line for
 * each fault found. The scan has to come after lupdate, which is what marks the messages it
 * judges. The paths, options and tool location come from TONALUX_ macros that must be defined when
 * this is compiled.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

#include <filesystem>
#include <string>
#include <vector>

// Each language's file holds every text of the sources, finished. The file is
// refreshed from the sources on a copy first, as the update_translations
// target refreshes it, so a text added to the sources and not yet collected
// counts as missing, and one the sources no longer have counts as stale.

namespace {

// Empty parts are dropped, so an empty option list adds no blank argument to the command line.
QStringList Split(const char* list) { return QString::fromUtf8(list).split(QLatin1Char('|'), Qt::SkipEmptyParts); }

class TranslationFileTest : public ::testing::TestWithParam<std::string> {};

// The messages of `file` that are not finished translations, one line each.
std::vector<std::string> Faults(const QString& file)
{
    std::vector<std::string> faults;
    QFile in(file);
    // An unreadable file is returned as a fault, since an empty result means the translation is
    // complete.
    if (!in.open(QIODevice::ReadOnly))
        return {"cannot read " + file.toStdString()};
    QXmlStreamReader xml(&in);
    QString context;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        // False also means an end tag was met, so the loop goes on; atEnd() stops it at the end or
        // on an XML error.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            ++messages;
            // Cleared so that a message without a source is not reported under the previous one's
            // text.
            source.clear();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before the text, because readElementText() moves the reader on to the end tag.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural translations hold child elements, which would otherwise raise an XML error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            QString fault;
            // The type is tested first, so an unfinished message without text is reported once, as
            // unfinished.
            if (type == QLatin1String("unfinished"))
                fault = QStringLiteral("unfinished");
            else if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                fault = QStringLiteral("no longer in the sources");
            else if (text.isEmpty())
                fault = QStringLiteral("empty");
            if (!fault.isEmpty())
                faults.push_back((context + QStringLiteral(": \"") + source + QStringLiteral("\": ") + fault).toStdString());
        }
    }
    if (xml.hasError())
        faults.push_back("not a translation file: " + xml.errorString().toStdString());
    // Well-formed XML without messages would otherwise pass as complete.
    if (messages == 0)
        faults.push_back("no message at all");
    return faults;
}

TEST_P(TranslationFileTest, HoldsEveryTextOfTheSourcesTranslated)
{
    const std::filesystem::path original = GetParam();
    ASSERT_TRUE(std::filesystem::exists(original)) << original << " is missing";
    const std::filesystem::path work = std::filesystem::path(TONALUX_WORK_DIR) / original.filename();
    std::filesystem::create_directories(work.parent_path());
    // A copy left by an earlier run would make copy_file fail without overwrite_existing.
    std::filesystem::copy_file(original, work, std::filesystem::copy_options::overwrite_existing);

    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(TONALUX_SOURCE_DIR));
    // Merged so that the failure message below includes what lupdate wrote to standard error.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments = Split(TONALUX_LUPDATE_OPTIONS)
                                  << QStringLiteral("-I") << QStringLiteral(TONALUX_SOURCE_DIR)
                                  << QStringLiteral("@" TONALUX_TEXT_SOURCES) << QStringLiteral("-ts")
                                  << QString::fromStdString(work.string());
    lupdate.start(QStringLiteral(TONALUX_LUPDATE), arguments);
    // Waits up to two minutes; the result is also false when the program could not be started.
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    std::string list;
    for (const std::string& fault : Faults(QString::fromStdString(work.string())))
        list += "\n  " + fault;
    EXPECT_TRUE(list.empty()) << original.filename().string() << " is not complete:" << list;
}

std::vector<std::string> TranslationFiles()
{
    std::vector<std::string> files;
    for (const QString& file : Split(TONALUX_TS_FILES))
        files.push_back(file.toStdString());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFileTest, ::testing::ValuesIn(TranslationFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The stem becomes part of the test name, so it must be unique and
                             // made of letters, digits and underscores: app_fr.ts gives app_fr.
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace
