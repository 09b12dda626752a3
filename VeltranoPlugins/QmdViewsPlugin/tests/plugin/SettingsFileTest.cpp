// What the plug-in makes of the values in its settings file: read at the
// hand-over, checked, reported and written back when the program closes.
#include "support/LoadedPlugin.h"

#include <QFileInfo>
#include <QSettings>
#include <QThread>

namespace {

// One row of the table below: 'content' becomes the whole settings file, is loaded, and 'key' is
// looked up after closing. An empty 'information' demands that the host receives no message at
// all. The rows are filled by position, so the order of the fields must stay.
struct SettingsCase
{
    const char* label;
    QByteArray content;
    const char* key;            // what closing writes back
    // A QVariant lets numbers and strings share the column. Both sides are compared as text, so
    // 1000 matches the "1000" in the file.
    QVariant expected;
    QStringList information;    // information and description, when reported
};

// Builds the expected message for a sample count that was moved to a limit. A limit of 1000 is
// worded as the minimum, another one as the maximum: "increased" with 1000 gives "It was increased
// to the minimum possible value, which is 1000."
QString description(const QString& file, const char* action, int limit)
{
    // The three strings are filled in together for %1 to %3; the number follows in a second call
    // and takes the %4 that is left.
    return QStringLiteral("The value of the maximumSampleCount setting in the [MeasuredDataView] section of the file "
                          "\"%1\" exceeds the allowed range. It was %2 to the %3 possible value, which is %4.")
        .arg(file, QLatin1String(action), QLatin1String(limit == 1000 ? "minimum" : "maximum"))
        .arg(limit);
}

} // namespace

using SettingsFile = LoadedPlugin;

TEST_F(SettingsFile, ChecksAndReportsTheValuesItReads)
{
    const int ideal = QThread::idealThreadCount();
    const QString file = settingsFile();
    const QString out = QStringLiteral("Maximum sample count out of specification");
    // Both limits of the sample count are allowed values: 1000 and 10000000 pass silently, while 0
    // and 20000000 are moved to them and reported. Decoder threads and rotation are moved into
    // range without a message, for example rotation 7 to 3 and -2 to 0. A port keeps its low 16
    // bits, so 70000 becomes 70000 - 65536 = 4464.
    const std::vector<SettingsCase> cases{
        {"below minimum", "[MeasuredDataView]\nmaximumSampleCount=0\n", "MeasuredDataView/maximumSampleCount", 1000,
         {out, description(file, "increased", 1000)}},
        {"above maximum", "[MeasuredDataView]\nmaximumSampleCount=20000000\n", "MeasuredDataView/maximumSampleCount",
         10000000, {out, description(file, "truncated", 10000000)}},
        {"at minimum", "[MeasuredDataView]\nmaximumSampleCount=1000\n", "MeasuredDataView/maximumSampleCount", 1000,
         {}},
        {"at maximum", "[MeasuredDataView]\nmaximumSampleCount=10000000\n", "MeasuredDataView/maximumSampleCount",
         10000000, {}},
        {"no decoder", "[Settings]\nimageDecoderThreads=0\n", "Settings/imageDecoderThreads", 1, {}},
        {"too many decoders", "[Settings]\nimageDecoderThreads=" + QByteArray::number(ideal + 5) + "\n",
         "Settings/imageDecoderThreads", ideal, {}},
        {"rotation above", "[Settings]\nimageRotation=7\n", "Settings/imageRotation", 3, {}},
        {"rotation below", "[Settings]\nimageRotation=-2\n", "Settings/imageRotation", 0, {}},
        {"path without separator", "[Settings]\nimageFilePath=/data/images\n", "Settings/imageFilePath",
         QStringLiteral("/data/images/"), {}},
        {"path with separator", "[Settings]\nimageFilePath=/data/images/\n", "Settings/imageFilePath",
         QStringLiteral("/data/images/"), {}},
        {"port above 16 bits", "[UDPConnection]\nLocalIpPort=70000\n", "UDPConnection/LocalIpPort", 70000 & 0xFFFF,
         {}},
        {"device port", "[UDPConnection]\nQmdDataIpPort=5010\nQmdDataIpAddress=192.0.2.7\n",
         "UDPConnection/QmdDataIpAddress", QStringLiteral("192.0.2.7"), {}},
    };
    for (const SettingsCase& each : cases) {
        // The rows share one host, so messages of the previous row must go before this one is
        // counted.
        host->messages.clear();
        // The file has to be in place before the hand-over, since that is when the plug-in reads
        // it.
        writeSettings(each.content);
        handOver();
        if (each.information.isEmpty()) {
            EXPECT_TRUE(host->messages.isEmpty()) << each.label;
        } else {
            // An assertion and not an expectation, because first() on an empty list is not
            // allowed.
            ASSERT_EQ(host->messages.size(), 1) << each.label;
            const TestHost::Message& message = host->messages.first();
            EXPECT_EQ(message.kind, QStringLiteral("information")) << each.label;
            EXPECT_EQ(message.sender, root());
            // The caller text is a fixed string that names the reporting method, so renaming the
            // method means changing it here as well.
            EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::loadSettings"));
            EXPECT_EQ(message.texts, each.information) << each.label;
        }
        // Closing writes the checked values back. The QSettings below is created afterwards, so it
        // shows the corrected value and not the one the test wrote.
        telvor()->aboutToClose();
        QSettings written(file, QSettings::IniFormat);
        EXPECT_EQ(written.value(QLatin1String(each.key)).toString(), each.expected.toString()) << each.label;
    }
}

TEST_F(SettingsFile, EqualCsvCharactersGiveOneErrorPerLoad)
{
    // The commas need their quotes: QSettings takes an unquoted comma as the separator of a list
    // and would not deliver the single character.
    writeSettings("[Settings]\ncsvDelimiterChar=\",\"\ncsvDecimalChar=\",\"\n");
    handOver();
    ASSERT_EQ(host->messages.size(), 1);
    const TestHost::Message& message = host->messages.first();
    EXPECT_EQ(message.kind, QStringLiteral("error"));
    EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::loadSettings"));
    EXPECT_EQ(message.texts,
              (QStringList{QStringLiteral("CSV control chars are matching"),
                           QStringLiteral("The csvDelimiterChar and the csvDecimalChar must be different"),
                           QStringLiteral("Close Veltrano and change the csvDelimiterChar and csvDecimalChar settings "
                                          "in the QmdPlugins.ini to be different. Then restart Veltrano again.")}));
    // The messages are not cleared in between, so 2 means one error for each of the two loads. The
    // error is not held back after its first appearance.
    handOver();
    EXPECT_EQ(host->messages.size(), 2);
    // Closing writes neither character.
    writeSettings("[Settings]\n");
    // The file was just replaced by one without the characters, so a key found after closing could
    // come only from the plug-in's own writing.
    telvor()->aboutToClose();
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("Settings/csvDecimalChar")));
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenGivesOneWarning)
{
    // A file where the settings folder belongs.
    QFile blocker(docs() + QStringLiteral("Config"));
    // Opening for writing creates the file, and a folder of the same name can then not be made.
    // Unlike removed write permission, this also stops a test that runs as root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    handOver();
    // The hand-over itself writes the file when it is missing, so the failure appears here without
    // the program closing.
    ASSERT_EQ(host->messages.size(), 1);
    const TestHost::Message& message = host->messages.first();
    EXPECT_EQ(message.kind, QStringLiteral("warning"));
    EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::saveSettings"));
    // value(1) yields an empty string when there is no second text, so a shorter message fails the
    // check and does not crash the test.
    EXPECT_TRUE(message.texts.value(1).contains(settingsFile())) << message.texts.value(1).toStdString();
}

TEST_F(SettingsFile, TheFileIsTheUsersAloneLikeTheOtherOptionFiles)
{
    // Qt reports the rights of the file's owner and those of the current user as separate flags.
    // For a file of one's own both are set, so both are needed for an exact comparison.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // Made at the hand-over when missing.
    handOver();
    ASSERT_TRUE(QFileInfo::exists(settingsFile()));
    EXPECT_EQ(QFileInfo(settingsFile()).permissions(), ownerOnly);
    // An older file that others could read loses those rights when it is written.
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    // The rights were widened just before, so they can be narrow again only if closing sets them
    // and does not merely keep what it finds.
    telvor()->aboutToClose();
    // A new QFileInfo is used because an existing one may answer from its cache.
    EXPECT_EQ(QFileInfo(settingsFile()).permissions(), ownerOnly);
}
