// The real program against the simulator program's demo controller, under
// Xvfb: the demo offers "LaserHeadTemperature", a stream the recorder has no
// writer for. Checked alone it starts nothing and the folder's earlier
// recording stays; beside the cartesian stream the status line names it for
// the whole recording.
#include "gl/signalstreams/RecorderProbe.h"

#include <QFile>

// Named: the unity build puts this file beside the recorder's other end-to-end tests.
namespace RecorderUnrecordableTests {
namespace {

using namespace ProgramProbe;
using namespace RecorderProbe;

const QStringList kObjects{"CTssRecorderViewWidget/lv_streams", "CTssRecorderViewWidget/lbl_status",
                           "CTssRecorderViewWidget/btn_startRecording",
                           "CTssRecorderViewWidget/btn_stopRecording", "qt_msgbox_label"};
const QString kTemperature = QStringLiteral("LaserHeadTemperature: degreeCelsius");
const QString kNote = QStringLiteral(" Not recorded, no writer for their type: LaserHeadTemperature (degreeCelsius).");

QString statusOf(const QJsonObject& report)
{
    return recorderObject(report, "lbl_status").value("text").toString();
}

class RecorderUnrecordableEndToEnd : public RecorderProbe::RecorderTest
{
protected:
    // Selects the stream's row and checks it with the space bar.
    bool checkStream(const QString& text)
    {
        if (!click(pointOf(entryNamed(recorderObject(report, "lv_streams").value("items").toArray(), text)
                               .value("centre"))))
            return false;
        return runTool(QStringLiteral("xdotool key space")) && waitForReport([&text](const QJsonObject& state) {
                   return entryNamed(recorderObject(state, "lv_streams").value("items").toArray(), text)
                       .value("checked")
                       .toBool();
               });
    }
};

TEST_F(RecorderUnrecordableEndToEnd, AStreamWithoutWriterStartsNothingAloneAndIsNamedBesideOthers)
{
    const QString folder = home.filePath(QStringLiteral("recordings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString earlier = QDir(folder).filePath(QStringLiteral("CommandedScannerPositionXYZ_000000.bin"));
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier recording");
    }
    ASSERT_NO_FATAL_FAILURE(openRecorder(folder, kObjects));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return usable(state, "lv_streams")
               && !entryNamed(recorderObject(state, "lv_streams").value("items").toArray(), kTemperature).isEmpty();
    })) << shown();

    // The temperature alone: refused before the folder is touched.
    ASSERT_TRUE(checkStream(kTemperature)) << shown();
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_startRecording").value("centre"))));
    EXPECT_EQ(messageBox(QStringLiteral("No stream can be recorded")),
              QStringLiteral("The recorder has no writer for the type of the selected streams: LaserHeadTemperature "
                             "(degreeCelsius).\n\nNothing was started and no file was deleted."));
    EXPECT_GT(QFile(screenshot(QStringLiteral("recorder-no-writer.png"))).size(), 0);
    ASSERT_TRUE(answerWithReturn(QStringLiteral("No stream can be recorded"))) << shown();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return usable(state, "btn_startRecording") && !usable(state, "btn_stopRecording");
    })) << shown();
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an earlier recording"));
    kept.close();

    // Beside the cartesian stream: recorded, and the status line names the other.
    ASSERT_TRUE(checkStream(kCartesian)) << shown();
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_startRecording").value("centre"))));
    EXPECT_NE(messageBox(QStringLiteral("Output directory not empty")), QString());
    ASSERT_TRUE(answerWithReturn(QStringLiteral("Output directory not empty"))) << shown();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return statusOf(state) == QStringLiteral("Receiving/Storing data.") + kNote && usable(state, "btn_stopRecording");
    })) << shown();
    EXPECT_GT(QFile(screenshot(QStringLiteral("recorder-no-writer-beside.png"))).size(), 0);
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_stopRecording").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return statusOf(state) == QStringLiteral("Recording stopped.") + kNote && usable(state, "btn_startRecording");
    })) << shown();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"CommandedScannerPositionXYZ_000000.bin"});
    EXPECT_GT(QFileInfo(earlier).size(), 41);

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace
} // namespace RecorderUnrecordableTests
