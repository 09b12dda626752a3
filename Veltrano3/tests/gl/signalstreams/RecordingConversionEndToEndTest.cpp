// The real program against the simulator program's demo controller, under
// Xvfb: the operator records the cartesian stream, then converts recordings
// to CSV with the recorder's convert button. A recording whose name ends in
// ".csv" would be its own output: the program refuses and the recording stays
// whole; a recording named ".bin" gets its CSV file beside it.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QSettings>

// Named: the unity build puts this file beside the recorder's other end-to-end test.
namespace RecordingConversionTests {
namespace {

using namespace ProgramProbe;

const QStringList kObjects{"CTssRecorderViewWidget/lv_streams",    "CTssRecorderViewWidget/lbl_status",
                           "CTssRecorderViewWidget/btn_startRecording", "CTssRecorderViewWidget/btn_stopRecording",
                           "CTssRecorderViewWidget/btn_convert",   "fileNameEdit",
                           "qt_msgbox_label"};
const QString kCartesian = QStringLiteral("CommandedScannerPositionXYZ: mmCartesianSample");

QJsonObject recorderObject(const QJsonObject& report, const char* name)
{
    return reportedObject(report, QStringLiteral("CTssRecorderViewWidget/") + QLatin1String(name));
}

bool usable(const QJsonObject& report, const char* name)
{
    const QJsonObject entry = recorderObject(report, name);
    return entry.value("enabled").toBool() && entry.value("visible").toBool();
}

QJsonObject entryNamed(const QJsonArray& entries, const QString& text)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value("text").toString() == text)
            return entry.toObject();
    return QJsonObject();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingConversionEndToEnd : public ProgramProbe::EndToEndTest
{
protected:
    std::string shown() const { return QJsonDocument(report).toJson().toStdString(); }

    // A message box of that title is open; its text.
    QString messageBox(const QString& title)
    {
        if (!waitForReport([&title](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("QMessageBox")
                       && state.value("modal").toObject().value("title").toString() == title;
            }))
            return QStringLiteral("(no box \"%1\")").arg(title);
        return reportedObject(report, QStringLiteral("qt_msgbox_label")).value("text").toString();
    }

    // Return presses the open box's default button (Yes of a question, OK);
    // true once the box of that title has gone (another may follow it).
    bool answerWithReturn(const QString& title)
    {
        return runTool(QStringLiteral("xdotool key Return")) && waitForReport([&title](const QJsonObject& state) {
                   return state.value("modal").toObject().value("title").toString() != title;
               });
    }

    // Convert..., then the file typed into the open-file dialog.
    bool chooseForConversion(const QString& path)
    {
        if (!click(pointOf(recorderObject(report, "btn_convert").value("centre"))))
            return false;
        if (!waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("title").toString() == QLatin1String("Open binary file")
                       && reportedObject(state, QStringLiteral("fileNameEdit")).value("visible").toBool();
            }))
            return false;
        return click(pointOf(reportedObject(report, QStringLiteral("fileNameEdit")).value("centre")))
               && runTool(QStringLiteral("xdotool type --delay 0 '%1'").arg(path))
               && runTool(QStringLiteral("xdotool key Return"));
    }
};

TEST_F(RecordingConversionEndToEnd, ARecordingNamedCsvIsNotDestroyedAndABinaryOneIsConverted)
{
    const QString folder = home.filePath(QStringLiteral("recordings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("TssRecorder/StoragePath"), folder);
    }
    const QString identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, kObjects));

    // View > Timed Signal Stream Recorder with the controller in context.
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            return state.value("rows").toArray().size() == 1 && state.contains("firstRow")
                   && !entryNamed(state.value("menuBar").toArray(), QStringLiteral("View")).isEmpty();
        },
        60000))
        << shown();
    ASSERT_TRUE(click(pointOf(report.value("firstRow"))));
    ASSERT_TRUE(click(pointOf(entryNamed(report.value("menuBar").toArray(), QStringLiteral("View")).value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !entryNamed(state.value("popupMenu").toArray(), QStringLiteral("Timed Signal Stream Recorder")).isEmpty();
    })) << shown();
    ASSERT_TRUE(click(pointOf(
        entryNamed(report.value("popupMenu").toArray(), QStringLiteral("Timed Signal Stream Recorder")).value("centre"))));

    // A real recording of the cartesian stream.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return usable(state, "lv_streams")
               && !entryNamed(recorderObject(state, "lv_streams").value("items").toArray(), kCartesian).isEmpty();
    })) << shown();
    ASSERT_TRUE(click(pointOf(
        entryNamed(recorderObject(report, "lv_streams").value("items").toArray(), kCartesian).value("centre"))));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key space")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return entryNamed(recorderObject(state, "lv_streams").value("items").toArray(), kCartesian).value("checked").toBool();
    })) << shown();
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_startRecording").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return recorderObject(state, "lbl_status").value("text").toString() == QStringLiteral("Receiving/Storing data.")
               && usable(state, "btn_stopRecording");
    })) << shown();
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_stopRecording").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return recorderObject(state, "lbl_status").value("text").toString() == QStringLiteral("Recording stopped.")
               && usable(state, "btn_convert");
    })) << shown();
    const QString binary = QDir(folder).filePath(QStringLiteral("CommandedScannerPositionXYZ_000000.bin"));
    const QByteArray recording = contentOf(binary);
    ASSERT_GT(recording.size(), 41);

    // The same recording under a name ending in ".csv": its CSV would be itself.
    const QString misnamed = QDir(folder).filePath(QStringLiteral("misnamed.csv"));
    ASSERT_TRUE(QFile::copy(binary, misnamed));
    ASSERT_TRUE(chooseForConversion(misnamed)) << shown();
    EXPECT_EQ(messageBox(QStringLiteral("Wrong suffix")),
              QStringLiteral("%1 seems to have the wrong suffix.\n\nContinue?").arg(misnamed));
    ASSERT_TRUE(answerWithReturn(QStringLiteral("Wrong suffix"))) << shown();
    EXPECT_EQ(messageBox(QStringLiteral("Output is the input")),
              QStringLiteral("The output file %1 is the file to convert (the same name or a link to it); writing it "
                             "would destroy the recording.\n\nNothing was converted. Rename the recording or remove "
                             "the link, then convert again.")
                  .arg(misnamed));
    EXPECT_GT(QFile(screenshot(QStringLiteral("recording-conversion-refused.png"))).size(), 0);
    ASSERT_TRUE(answerWithReturn(QStringLiteral("Output is the input"))) << shown();
    EXPECT_EQ(contentOf(misnamed), recording) << "the recording stays whole";

    // The binary recording itself converts beside it.
    const QString csv = QDir(folder).filePath(QStringLiteral("CommandedScannerPositionXYZ_000000.csv"));
    ASSERT_TRUE(chooseForConversion(binary)) << shown();
    EXPECT_EQ(messageBox(QStringLiteral("Converted")), QStringLiteral("Converted successfully to %1").arg(csv));
    ASSERT_TRUE(answerWithReturn(QStringLiteral("Converted"))) << shown();
    const QList<QByteArray> lines = contentOf(csv).trimmed().split('\n');
    // A line for each 12-byte record after the 41-byte header, besides the header's.
    EXPECT_GT(lines.size(), (recording.size() - 41) / 12);
    EXPECT_EQ(contentOf(binary), recording);
    // Nothing but the recordings and the CSV file: no temporary file left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({"CommandedScannerPositionXYZ_000000.bin", "CommandedScannerPositionXYZ_000000.csv",
                           "misnamed.csv"}));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace
} // namespace RecordingConversionTests
