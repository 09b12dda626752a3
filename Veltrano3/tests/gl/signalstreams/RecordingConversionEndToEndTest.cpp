// The real program against the simulator program's demo controller, under
// Xvfb: the operator records the cartesian stream, then converts recordings
// to CSV with the recorder's convert button. A recording whose name ends in
// ".csv" would be its own output: the program refuses and the recording stays
// whole; a recording named ".bin" gets its CSV file beside it.
#include "gl/signalstreams/RecorderProbe.h"

#include <QFile>

// Named: the unity build puts this file beside the recorder's other end-to-end test.
namespace RecordingConversionTests {
namespace {

using namespace ProgramProbe;
using namespace RecorderProbe;

const QStringList kObjects{"CTssRecorderViewWidget/lv_streams",    "CTssRecorderViewWidget/lbl_status",
                           "CTssRecorderViewWidget/btn_startRecording", "CTssRecorderViewWidget/btn_stopRecording",
                           "CTssRecorderViewWidget/btn_convert",   "fileNameEdit",
                           "qt_msgbox_label"};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingConversionEndToEnd : public RecorderProbe::RecorderTest
{
protected:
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
    ASSERT_NO_FATAL_FAILURE(openRecorder(folder, kObjects));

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
