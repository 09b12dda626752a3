// The real program against the simulator program's demo controller, under
// Xvfb: the demo offers "LaserHeadTemperature", a stream the recorder has no
// writer for. Checked alone it starts nothing and the folder's earlier
// recording stays; beside the cartesian stream the status line names it for
// the whole recording.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QSettings>

// Named: the unity build puts this file beside the recorder's other end-to-end tests.
namespace RecorderUnrecordableTests {
namespace {

using namespace ProgramProbe;

const QStringList kObjects{"CTssRecorderViewWidget/lv_streams", "CTssRecorderViewWidget/lbl_status",
                           "CTssRecorderViewWidget/btn_startRecording",
                           "CTssRecorderViewWidget/btn_stopRecording", "qt_msgbox_label"};
const QString kCartesian = QStringLiteral("CommandedScannerPositionXYZ: mmCartesianSample");
const QString kTemperature = QStringLiteral("LaserHeadTemperature: degreeCelsius");
const QString kNote = QStringLiteral(" Not recorded, no writer for their type: LaserHeadTemperature (degreeCelsius).");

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

QString statusOf(const QJsonObject& report)
{
    return recorderObject(report, "lbl_status").value("text").toString();
}

class RecorderUnrecordableEndToEnd : public ProgramProbe::EndToEndTest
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

    // Return presses the open box's default button; true once it has gone.
    bool answerWithReturn(const QString& title)
    {
        return runTool(QStringLiteral("xdotool key Return")) && waitForReport([&title](const QJsonObject& state) {
                   return state.value("modal").toObject().value("title").toString() != title;
               });
    }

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
    EXPECT_NE(messageBox(QStringLiteral("Outputdirectory not empty")), QString());
    ASSERT_TRUE(answerWithReturn(QStringLiteral("Outputdirectory not empty"))) << shown();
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
