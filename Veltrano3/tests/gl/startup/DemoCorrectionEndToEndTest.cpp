// The real program against the simulator program's demo controller, under
// Xvfb, as a newcomer meets the screens behind the controller: the correction
// wizard's 2D road from the intro to the save page with the demo's
// calculation, the saved correction loaded again and shown by the correction
// viewer, whose CSV export holds the demo's grid; the demo's help page in the
// program's help view; the measuring device's stream played by qmdsim in the
// B-scan view, with Stop and Start.
#include "support/DemoWalk.h"

#include "QorSim/DemoController.h"
#include "QorSim/DemoCorrection.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QUdpSocket>

#include <memory>

namespace {

using namespace ProgramProbe;

const char* const kNext = kWizardNext;
const char* const kFinish = kWizardFinish;

const QStringList kObjects{"menu_Controller",
                           "menu_File",
                           kNext,
                           kFinish,
                           "rb_Create",
                           "rb_2DflatField",
                           "FOpticalPathPage",
                           "FSpecifyParamsPage",
                           "FExec2DTestmarkPage/job_start_btn",
                           "FEnter2DMeasurePage",
                           "asdb_xExt1",
                           "btn_calculate",
                           "lab_calcStatus",
                           "FSaveCorrectionPage",
                           "pb_saveFile",
                           "lab_saveFile",
                           "FScanfieldCorrectionViewer",
                           "frm_left",
                           "pbn_exportToCSV",
                           "menu_Manuals",
                           "QHelpContentWidget",
                           "ed_Url",
                           "menu_Plugins",
                           "FQmdBScanView",
                           "CvMatViewWidget",
                           "lab_status"};

// The first rows of each table of an exported CSV text ("AX:", "AY:"), as numbers.
QHash<QString, QList<qint64>> csvFirstRows(const QString& csv)
{
    QHash<QString, QList<qint64>> rows;
    const QStringList lines = csv.split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QLatin1String("AX:") && lines[i] != QLatin1String("AY:"))
            continue;
        QList<qint64> values;
        for (const QString& part : lines[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                values << part.trimmed().toLongLong();
        rows.insert(lines[i].left(2), values);
    }
    return rows;
}

// The first row of the demo's grid when its squares measured so.
QHash<QString, QList<qint64>> demoFirstRows(float outerX1)
{
    QorSim::CNodeTree tree;
    QorSim::CDemoController::loadTree(tree);
    tree.setValue("dev.dist_xy.x_ext1", QorSim::CSimValue::real32(outerX1));
    QorSim::CDemoCorrection::setTables(tree, QorSim::CDemoCorrection::measuredStrength(tree));
    QHash<QString, QList<qint64>> rows;
    for (int k = 0; k < 2; ++k)
        for (int x = 0; x < QorSim::CDemoCorrection::kSamples; ++x)
            rows[k == 0 ? QStringLiteral("AX") : QStringLiteral("AY")]
                << QorSim::CDemoCorrection::gridValue(tree, x, 0, 0, k);
    return rows;
}

class DemoCorrectionEndToEnd : public DemoWalkTest
{
protected:
    void startConnected() { DemoWalkTest::startConnected(kObjects); }

    // The measure page: the outer X extent typed, then the demo calculates.
    ::testing::AssertionResult measureAndCalculate(const QString& outerX1)
    {
        if (!typeValue("asdb_xExt1", outerX1))
            return ::testing::AssertionFailure() << "could not type " << outerX1.toStdString();
        if (!clickObject("btn_calculate"))
            return ::testing::AssertionFailure() << "no Calculate";
        if (!waitForReport([](const QJsonObject& state) {
                return demoObject(state, "lab_calcStatus").value("text").toString() ==
                           QLatin1String("Calculation complete") &&
                       demoUsable(state, kNext);
            }))
            return ::testing::AssertionFailure()
                   << "the calculation never ended: "
                   << demoObject(report, "lab_calcStatus").value("text").toString().toStdString();
        return ::testing::AssertionSuccess();
    }

};

// The 2D road to the save page with the demo's calculation; the saved
// correction loads again, and the viewer shows and exports the calculated grid.
TEST_F(DemoCorrectionEndToEnd, TheTwoDRoadSavesACorrectionThatLoadsBackIntoTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("Manage scan field correction")))
        << QJsonDocument(report).toJson().toStdString();

    // Intro, optical path, type, head page, test mark.
    ASSERT_TRUE(clickObject("rb_Create")) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(nextUntil("FOpticalPathPage"));
    ASSERT_TRUE(nextUntil("rb_2DflatField"));
    ASSERT_TRUE(clickObject("rb_2DflatField"));
    ASSERT_TRUE(nextUntil("FSpecifyParamsPage"));
    ASSERT_TRUE(nextUntil("FExec2DTestmarkPage/job_start_btn"));
    screenshot(QStringLiteral("demo-correction-testmark.png"));
    // The test mark runs for the demo's run time; Next waits for its end.
    ASSERT_TRUE(clickObject("FExec2DTestmarkPage/job_start_btn"));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoUsable(state, kNext); }));
    ASSERT_TRUE(nextUntil("FEnter2DMeasurePage"));

    // The measured squares; the demo calculates and Next goes on.
    ASSERT_TRUE(measureAndCalculate(QStringLiteral("104")));
    screenshot(QStringLiteral("demo-correction-calculated.png"));
    // The verify page (a second test-mark page), then the save page.
    ASSERT_TRUE(clickObject(kNext));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoShown(state, "FEnter2DMeasurePage"); }));
    ASSERT_TRUE(nextUntil("FSaveCorrectionPage"));
    screenshot(QStringLiteral("demo-correction-save-page.png"));

    // Save to file: the correction with its tables.
    const QString saved = home.filePath(QStringLiteral("demo-correction.dstx"));
    ASSERT_TRUE(clickObject("pb_saveFile"));
    ASSERT_TRUE(chooseFile(saved));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoObject(state, "lab_saveFile").value("text").toString() == QLatin1String("Saved");
    })) << demoObject(report, "lab_saveFile").value("text").toString().toStdString();
    const QString savedText = readText(saved);
    EXPECT_TRUE(savedText.contains(QLatin1String("<DISTORTION>"))) << savedText.left(300).toStdString();
    EXPECT_TRUE(savedText.contains(QLatin1String("<var name=\"ch0_data\" type=\"BIN\">")));

    // Finish closes the wizard.
    ASSERT_TRUE(clickObject(kFinish));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoShown(state, "FSaveCorrectionPage"); }))
        << QJsonDocument(report).toJson().toStdString();

    // A correction file naming a type the controller does not have is refused
    // with its reason in the message view, and nothing of it is sent.
    const QString wrongType = home.filePath(QStringLiteral("wrong-type.dstx"));
    {
        QFile file(wrongType);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DISTORTION>\n <node name=\"dev.dist_xy\">\n"
                   "  <var name=\"config\" type=\"SELECT\">No such type</var>\n </node>\n</DISTORTION>\n");
    }
    ASSERT_TRUE(runMenuEntry("menu_File", QStringLiteral("Load file")))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(chooseFile(wrongType));
    const auto messages = [this] {
        return readText(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
    };
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        // The log keeps the reason as XML text.
        return messages().contains(QStringLiteral("The value &quot;No such type&quot; of dev.dist_xy.config is not "
                                                  "one of its entries"));
    })) << messages().toStdString();

    // File > Load file reads the saved file back (by its ending, as a correction).
    ASSERT_TRUE(runMenuEntry("menu_File", QStringLiteral("Load file")))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(chooseFile(saved));
    screenshot(QStringLiteral("demo-correction-loaded.png"));

    // The viewer shows the grid, and its CSV export holds the saved correction's values.
    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("View scan field correction")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoShown(state, "pbn_exportToCSV"); }))
        << QJsonDocument(report).toJson().toStdString() << "simulator (state " << int(simulator.state())
        << "): " << simulator.readAll().toStdString();
    program.waitForFinished(1000);
    const QImage view = QImage(screenshot(QStringLiteral("demo-correction-viewer.png")));
    const QRect area = demoRectOf(demoObject(report, "frm_left"));
    EXPECT_GT(coloursIn(view, area), 3);

    const QString csv = home.filePath(QStringLiteral("demo-grid.csv"));
    ASSERT_TRUE(clickObject("pbn_exportToCSV"));
    ASSERT_TRUE(chooseFile(csv));
    QString exported;
    QElapsedTimer waited;
    waited.start();
    while ((exported = readText(csv)).isEmpty() && waited.elapsed() < TestSupport::WaitBoundMs)
        program.waitForFinished(100);
    EXPECT_TRUE(exported.contains(QLatin1String("NumberOfSamplingPoints=65x65"))) << exported.left(300).toStdString();
    const QHash<QString, QList<qint64>> rows = csvFirstRows(exported);
    EXPECT_EQ(rows.value("AX"), demoFirstRows(104.0f).value("AX")) << exported.left(600).toStdString();
    EXPECT_EQ(rows.value("AY"), demoFirstRows(104.0f).value("AY"));
    // Not the demo's correction before the calculation.
    EXPECT_NE(rows.value("AX"), demoFirstRows(100.0f).value("AX"));

    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoShown(state, "pbn_exportToCSV"); }));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The help view lists the demo's help, and its page shows when chosen.
TEST_F(DemoCorrectionEndToEnd, TheHelpViewShowsTheDemosHelpPage)
{
    if (QorSim::CDemoController::helpFilePath("qch").empty())
        GTEST_SKIP() << "built without Qt's help generator";
    ASSERT_NO_FATAL_FAILURE(startConnected());
    ASSERT_TRUE(runMenuEntry("menu_Manuals", QStringLiteral("Online Manuals")))
        << QJsonDocument(report).toJson().toStdString();
    const auto demoRow = [](const QJsonObject& state) {
        for (const QJsonValue& row : demoObject(state, "QHelpContentWidget").value("rows").toArray())
            if (row.toObject().value("text").toString() == QLatin1String("Demo controller") &&
                row.toObject().contains("centre"))
                return row.toObject();
        return QJsonObject();
    };
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return !demoRow(state).isEmpty(); }))
        << QJsonDocument(demoObject(report, "QHelpContentWidget")).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(demoRow(report).value("centre"))));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoObject(state, "ed_Url").value("text").toString() ==
               QLatin1String("qthelp://qorsim.demo/DemoController/index.html");
    })) << demoObject(report, "ed_Url").value("text").toString().toStdString();
    screenshot(QStringLiteral("demo-help.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The frame rate the B-scan view's status shows; -1 while it shows none.
double bscanFrameRate(const QJsonObject& report)
{
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("Frame rate *: *([0-9.]+) fps"))
                                             .match(demoObject(report, "lab_status").value("text").toString());
    return rate.hasMatch() ? rate.captured(1).toDouble() : -1.0;
}

// qmdsim plays the demo's measuring device from the controller's address:
// the B-scan view shows the images at the stream's rate; Stop ends the
// processing and Start takes it up again.
TEST_F(DemoCorrectionEndToEnd, TheMeasuringDevicesStreamShowsInTheBScanViewAndStopsAndStarts)
{
    // The plug-in listens on a loopback address of its own for the device at the controller's address.
    const QString local = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    quint16 localPort = 0;
    quint16 devicePort = 0;
    {
        QUdpSocket receiver;
        QUdpSocket sender;
        ASSERT_TRUE(receiver.bind(QHostAddress(local), 0));
        ASSERT_TRUE(sender.bind(QHostAddress(address), 0));
        localPort = receiver.localPort();
        devicePort = sender.localPort();
    }
    const QString documents = home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/"));
    QDir().mkpath(documents + QStringLiteral("Config"));
    {
        QFile settings(documents + QStringLiteral("Config/QmdPlugins.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[Settings]\nshowState=true\n[UDPConnection]\nLocalIpAddress=%1\nLocalIpPort=%2\n"
                                      "QmdDataIpAddress=%3\nQmdDataIpPort=%4\n")
                           .arg(local)
                           .arg(localPort)
                           .arg(address)
                           .arg(devicePort)
                           .toUtf8());
    }
    ASSERT_NO_FATAL_FAILURE(startConnected());

    QProcess device;
    device.setProcessChannelMode(QProcess::MergedChannels);
    device.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qmdsim"),
                 {QStringLiteral("--device"), QStringLiteral("%1:%2").arg(address).arg(devicePort),
                  QStringLiteral("--to"), QStringLiteral("%1:%2").arg(local).arg(localPort), QStringLiteral("--fps"),
                  QStringLiteral("25"), QStringLiteral("--seconds"), QStringLiteral("600")});
    ASSERT_TRUE(device.waitForReadyRead(TestSupport::WaitBoundMs)) << device.readAll().toStdString();

    ASSERT_TRUE(runMenuEntry("menu_Plugins", QStringLiteral("QMD Views Plugin")));
    ASSERT_TRUE(clickPopupEntry(QStringLiteral("Show BScan")));
    // Shown at the stream's rate.
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        const double rate = bscanFrameRate(state);
        return rate > 20.0 && rate < 30.0;
    })) << demoObject(report, "lab_status").value("text").toString().toStdString() << device.readAll().toStdString();
    const QImage streaming(screenshot(QStringLiteral("demo-qmd-bscan.png")));
    const QRect area = demoRectOf(demoObject(report, "CvMatViewWidget"));
    EXPECT_GT(coloursIn(streaming, area), 16);

    // Stop: the processing ends and only Start is offered; Start takes it up again.
    const auto offered = [&](const QString& text) {
        return menuEntry(report.value("popupMenu").toArray(), text).value("enabled").toBool();
    };
    ASSERT_TRUE(runMenuEntry("menu_Plugins", QStringLiteral("QMD Views Plugin")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !menuEntry(state.value("popupMenu").toArray(), QStringLiteral("Stop")).isEmpty();
    }));
    EXPECT_TRUE(offered(QStringLiteral("Stop")));
    EXPECT_FALSE(offered(QStringLiteral("Start")));
    ASSERT_TRUE(clickPopupEntry(QStringLiteral("Stop")));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return bscanFrameRate(state) < 0; }))
        << demoObject(report, "lab_status").value("text").toString().toStdString();
    ASSERT_TRUE(runMenuEntry("menu_Plugins", QStringLiteral("QMD Views Plugin")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !menuEntry(state.value("popupMenu").toArray(), QStringLiteral("Start")).isEmpty();
    }));
    EXPECT_TRUE(offered(QStringLiteral("Start")));
    EXPECT_FALSE(offered(QStringLiteral("Stop")));
    ASSERT_TRUE(clickPopupEntry(QStringLiteral("Start")));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return bscanFrameRate(state) > 20.0; }))
        << demoObject(report, "lab_status").value("text").toString().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    device.kill();
    device.waitForFinished(5000);
}

} // namespace
