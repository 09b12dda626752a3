// What a new user meets in the real program under Xvfb against the demo
// controller: a session with a job and a live signal-stream layer shown that
// prints no warning; nodes made in the program that come with the forms of
// their kind.
#include "QorSim/DataCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "support/InProcessDemo.h"

#include <QRegularExpression>

#include <chrono>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace NewUserEndToEndTesting {

using namespace ProgramProbe;

const QStringList kObjects{QStringLiteral("action_zoomToAllObjects"), QStringLiteral("CVeLayersComboBox"),
                           QStringLiteral("VeLayersListView")};

class NewUserEndToEnd : public InProcessDemoTest
{
protected:
    // Checks the layer chooser's row as a user does with the keys: the
    // drop-down opened, the row made current, Space.
    bool checkLayer(const QString& layer)
    {
        int index = -1;
        const auto shown = [&](const QJsonObject& state) {
            const QJsonObject list = reportedObject(state, "VeLayersListView");
            index = texts(list.value("rows").toArray()).indexOf(layer);
            return list.value("visible").toBool() && index >= 0;
        };
        QElapsedTimer opening;
        opening.start();
        do {
            const QJsonObject chooser = reportedObject(report, "CVeLayersComboBox");
            if (!chooser.contains("centre") || !click(pointOf(chooser.value("centre"))))
                return false;
            if (waitForReport(shown, 3000))
                return xdotool(QStringLiteral("key Home") + QStringLiteral(" Down").repeated(index) +
                               QStringLiteral(" space"));
            xdotool(QStringLiteral("key Escape"));
            report = readReport(reportFile);
        } while (opening.elapsed() < TestSupport::WaitBoundMs);
        return false;
    }
};

// "Logo" drawn and the commanded scanner position shown live for some
// seconds: the stream's geometry is uploaded several times a second, and
// the terminal stays free of warnings all along.
TEST_F(NewUserEndToEnd, ASessionWithAJobAndALiveStreamLayerPrintsNoWarning)
{
    ASSERT_NO_FATAL_FAILURE(startWithDemo(kObjects));
    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(checkLayer(QStringLiteral("CommandedScannerPositionXYZ")))
        << QJsonDocument(reportedObject(report, "VeLayersListView")).toJson().toStdString();
    screenshot(QStringLiteral("new-user-layer-checked.png"));
    const std::shared_ptr<QorSim::CSignalStreamState> streams = commands.data->signalStreams();
    ASSERT_TRUE(streams);
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return !streams->activeConnections().empty(); }))
        << QJsonDocument(reportedObject(report, "VeLayersListView")).toJson().toStdString();
    xdotool(QStringLiteral("key Escape"));
    // Five seconds of samples: some 25 uploads of the layer's ring.
    const int32_t connection = streams->activeConnections().front();
    const int32_t before = streams->blocksSent(connection);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) && program.state() == QProcess::Running)
        program.waitForFinished(250);
    EXPECT_GT(streams->blocksSent(connection), before);
    screenshot(QStringLiteral("new-user-live-layer.png"));

    EXPECT_TRUE(stopProgram());
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_FALSE(output.contains(QLatin1String("findBoundingVolumeComputeData"))) << output.toStdString();
    const QRegularExpression warning(QStringLiteral("^.*WARNING.*$"), QRegularExpression::MultilineOption);
    EXPECT_FALSE(warning.match(output).hasMatch()) << warning.match(output).captured().toStdString();
}

} // namespace NewUserEndToEndTesting
