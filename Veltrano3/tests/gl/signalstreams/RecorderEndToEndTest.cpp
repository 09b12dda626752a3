// The real program against the simulator program's demo controller, under
// Xvfb: the operator opens the signal-stream recorder from the View menu,
// checks the cartesian stream, records it into a folder and stops.
#include "gl/signalstreams/RecorderProbe.h"

#include <QFile>
#include <QtEndian>

namespace {

using namespace ProgramProbe;
using namespace RecorderProbe;

// Inside the recorder view: other views have widgets of the same names.
const QStringList kRecorderObjects{"CTssRecorderViewWidget/lv_streams",         "CTssRecorderViewWidget/lbl_controllerIp",
                           "CTssRecorderViewWidget/lbl_status",         "CTssRecorderViewWidget/btn_startRecording",
                           "CTssRecorderViewWidget/btn_stopRecording", "CTssRecorderViewWidget/le_storagePath"};

// Adds nothing to its base; googletest names the suite after the fixture class, so these tests get
// a suite of their own.
class RecorderEndToEnd : public RecorderProbe::RecorderTest
{
};

TEST_F(RecorderEndToEnd, TheOperatorRecordsAStreamOfTheDemoControllerIntoAFolder)
{
    const QString folder = home.filePath(QStringLiteral("recordings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // openRecorder reports failures with ASSERT macros, which end only that function. The wrapper
    // ends this test too.
    ASSERT_NO_FATAL_FAILURE(openRecorder(folder, kRecorderObjects));

    // The demo's streams, sorted and unchecked, and the controller's name.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        // Each wait leaves the state it accepted in report, which the checks after it read.
        return usable(state, "lv_streams") && recorderObject(state, "lv_streams").value("items").toArray().size() == 3;
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_EQ(texts(recorderObject(report, "lv_streams").value("items").toArray()),
              QStringList({kCartesian, "LaserHeadTemperature: degreeCelsius",
                           "TrackedLaserSwitchingTime: digital32bit"}));
    EXPECT_NE(recorderObject(report, "lbl_controllerIp").value("text").toString(), QStringLiteral("-"));
    // openRecorder wrote this folder to the settings file before the program started, so the field
    // shows that the setting was read.
    EXPECT_EQ(recorderObject(report, "le_storagePath").value("text").toString(), folder);
    EXPECT_FALSE(usable(report, "btn_stopRecording"));

    // Check the cartesian stream (select it, space checks it) and start.
    const QJsonObject item = entryNamed(recorderObject(report, "lv_streams").value("items").toArray(), kCartesian);
    ASSERT_TRUE(click(pointOf(item.value("centre"))));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key space")));
    // Start is clicked only after the check mark is reported, since the key press takes effect in
    // another process.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return entryNamed(recorderObject(state, "lv_streams").value("items").toArray(), kCartesian).value("checked").toBool();
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_startRecording").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return recorderObject(state, "lbl_status").value("text").toString() == QStringLiteral("Receiving/Storing data.")
               && usable(state, "btn_stopRecording") && !usable(state, "btn_startRecording");
    })) << QJsonDocument(report).toJson().toStdString();
    // QFile gives size 0 for a file that does not exist, so this also fails when no screenshot was
    // written.
    EXPECT_GT(QFile(screenshot(QStringLiteral("recorder-end-to-end.png"))).size(), 0);

    ASSERT_TRUE(click(pointOf(recorderObject(report, "btn_stopRecording").value("centre"))));
    // The file is read only after the program reports the stop, when its header and last records
    // are due to be complete.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return recorderObject(state, "lbl_status").value("text").toString() == QStringLiteral("Recording stopped.")
               && usable(state, "btn_startRecording");
    })) << QJsonDocument(report).toJson().toStdString();

    // One finished binary file of whole cartesian records.
    QFile file(QDir(folder).filePath(QStringLiteral("CommandedScannerPositionXYZ_000000.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray type("mmCartesianSample");
    // A 4-byte length, the type name and 20 more bytes: 4 + 17 + 20 = 41 for this type. The file
    // must be longer, so an empty recording fails.
    const int headerSize = 4 + type.size() + 20;
    ASSERT_GT(bytes.size(), headerSize);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), type.size());
    EXPECT_EQ(bytes.mid(4, type.size()), type);
    // A record takes 12 bytes; ten of them would make a file of 41 + 120 = 161 bytes. A remainder
    // means a record was cut off.
    EXPECT_EQ((bytes.size() - headerSize) % 12, 0);
    // The 20 bytes after the name start at 4 + 17 = 21, and this stamp lies 8 bytes further on, at
    // 29.
    EXPECT_GT(qFromLittleEndian<quint64>(bytes.constData() + 12 + type.size()), 0u) << "the end time stamp";
    // The unchecked streams must leave no file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"CommandedScannerPositionXYZ_000000.bin"});

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace
