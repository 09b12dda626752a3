// What a new user meets in the real program under Xvfb against the demo
// controller: a session with a job and a live signal-stream layer shown that
// prints no warning; Controller > Add reaching the demo by its address, and
// naming address and port when nothing answers; nodes made in the program
// that come with the forms of their kind.
#include "QorSim/DataCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "support/InProcessDemo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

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

const QStringList kFormFields{QStringLiteral("FJobEditor/value_exec"), QStringLiteral("FRectangleEditor/value_Width"),
                               QStringLiteral("FRectangleEditor/value_exec"),
                               QStringLiteral("action_createGroupDrawing")};

class NewNodesEndToEnd : public InProcessDemoTest
{
protected:
    // Right-clicks the row and clicks the entry of its context menu.
    bool runRowMenu(const QStringList& row, const QString& start)
    {
        const QPoint at = pointOf(navigatorRow(report, row).value("centre"));
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())) ||
            !waitForReport([&](const QJsonObject& state) {
                return menuEntry(state.value("popupMenu").toArray(), start).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(menuEntry(report.value("popupMenu").toArray(), start).value("centre")));
    }

    // The form's field shows the text and may be edited.
    bool fieldShows(const QString& field, const QString& text)
    {
        return waitForReport([&](const QJsonObject& state) {
            const QJsonObject shown = reportedObject(state, field);
            return shown.value("visible").toBool() && shown.value("enabled").toBool() &&
                   shown.value("text").toString() == text;
        });
    }
};

// "Create job", the tool bar's "Create Rectangle node" and a pasted job give
// nodes whose forms show their variables, editable, as the demo's own jobs
// and elements do: the execution modes to choose from and the sizes.
TEST_F(NewNodesEndToEnd, CreatedAndPastedNodesShowTheFormsOfTheirKind)
{
    ASSERT_NO_FATAL_FAILURE(startWithDemo(kFormFields));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs")})) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_TRUE(runRowMenu({QStringLiteral("Jobs")}, QStringLiteral("Create job")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.value("modal").toObject().value("class").toString() == QLatin1String("QInputDialog") &&
               state.value("focus").toObject().value("focusWidget").toString() == QLatin1String("QLineEdit");
    })) << QJsonDocument(report.value("focus").toObject()).toJson().toStdString();
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+a type MyJob")));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("MyJob"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("MyJob")}));
    EXPECT_TRUE(fieldShows(QStringLiteral("FJobEditor/value_exec"), QStringLiteral("normal")))
        << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    screenshot(QStringLiteral("new-user-created-job.png"));

    // A rectangle made in the new job.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        const QJsonObject action = reportedObject(state, "action_createGroupDrawing");
        return action.value("enabled").toBool() && action.contains("centre");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(reportedObject(report, "action_createGroupDrawing").value("centre"))));
    QString rectangle;
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) {
        for (const std::string& child : demo->tree().childNames("usr.job.MyJob"))
            if (!child.empty())
                rectangle = QString::fromStdString(child);
        return !rectangle.isEmpty();
    }));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("MyJob"), rectangle}));
    EXPECT_TRUE(fieldShows(QStringLiteral("FRectangleEditor/value_Width"), QStringLiteral("10.000")))
        << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    EXPECT_TRUE(fieldShows(QStringLiteral("FRectangleEditor/value_exec"), QStringLiteral("normal")));
    screenshot(QStringLiteral("new-user-created-rectangle.png"));

    // "Logo" copied and pasted into the jobs.
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+c")));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("Logo_1"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo_1")}));
    EXPECT_TRUE(fieldShows(QStringLiteral("FJobEditor/value_exec"), QStringLiteral("normal")))
        << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    screenshot(QStringLiteral("new-user-pasted-job.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

class RestoredEditorEndToEnd : public InProcessDemoTest
{
protected:
    QString identifier() const
    {
        return QStringLiteral("QOR#%1:%2")
            .arg(QString::fromStdString(controller->address()))
            .arg(controller->discoveryPort());
    }

    // The world points under two pixels near the editor's corners.
    bool visibleWorld(QPointF* topLeft, QPointF* bottomRight)
    {
        const QPoint corner = pointOf(editorOf(report).value("topLeft"));
        const QJsonArray size = editorOf(report).value("size").toArray();
        return worldAt(corner + QPoint(10, 10), topLeft) &&
               worldAt(corner + QPoint(size.at(0).toInt() - 10, size.at(1).toInt() - 10), bottomRight);
    }

    QString messageLog() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// An editor locked to "Logo" comes back after a restart showing the whole
// job, fitted to its view; once "Logo" is gone from the controller the
// restored lock is released with a note, and the editor follows the
// navigator again.
TEST_F(RestoredEditorEndToEnd, ARestoredEditorFitsItsJobAndALockToAGoneNodeIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(startWithDemo({}));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).value("node").toString() == QLatin1String("usr.job.Logo") &&
               editorOf(state).contains("topLeft");
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    // Dropped onto the editor: locked to it.
    const QPoint from = pointOf(navigatorRow(report, {QStringLiteral("Jobs"), QStringLiteral("Logo")}).value("centre"));
    const QJsonArray size = editorOf(report).value("size").toArray();
    const QPoint to = pointOf(editorOf(report).value("topLeft")) + QPoint(size.at(0).toInt() / 2, size.at(1).toInt() / 2);
    ASSERT_TRUE(drag(from, to));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return editorOf(state).value("locked").toBool(); }))
        << QJsonDocument(editorOf(report)).toJson().toStdString();
    ASSERT_TRUE(stopProgram());

    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier()}));
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            const QJsonObject editor = editorOf(state);
            return editor.value("locked").toBool() && editor.value("node").toString() == QLatin1String("usr.job.Logo") &&
                   editor.value("selectable").toInt() == 3 && !editor.value("animating").toBool();
        },
        60000))
        << QJsonDocument(editorOf(report)).toJson().toStdString();
    // The frame is 50 mm high: the fitted view shows it from edge to edge, centred on it.
    QPointF topLeft;
    QPointF bottomRight;
    QElapsedTimer fitting;
    fitting.start();
    do {
        ASSERT_TRUE(visibleWorld(&topLeft, &bottomRight)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    } while (!(topLeft.y() > 20.0 && topLeft.y() < 60.0 && bottomRight.y() < -20.0 && bottomRight.y() > -60.0) &&
             fitting.elapsed() < TestSupport::WaitBoundMs && program.waitForFinished(200) == false);
    EXPECT_GT(topLeft.y(), 20.0);
    EXPECT_LT(topLeft.y(), 60.0);
    EXPECT_LT(bottomRight.y(), -20.0);
    EXPECT_GT(bottomRight.y(), -60.0);
    EXPECT_LT(topLeft.x(), -20.0);
    EXPECT_GT(bottomRight.x(), 20.0);
    screenshot(QStringLiteral("new-user-restored-editor.png"));
    ASSERT_TRUE(stopProgram());

    // "Logo" deleted on the controller while the program was closed.
    ASSERT_TRUE(demo->tree().remove("usr.job.Logo"));
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier()}));
    const QString note = QStringLiteral("The VectorEditor view was locked to usr.job.Logo");
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return messageLog().contains(note); }, 60000))
        << messageLog().toStdString();
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).contains("locked") && !editorOf(state).value("locked").toBool();
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Lines")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).value("node").toString() == QLatin1String("usr.job.Lines");
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    screenshot(QStringLiteral("new-user-released-lock.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

class AddControllerEndToEnd : public EndToEndTest
{
protected:
    // The entry of an open menu whose text is exactly that, ampersands dropped.
    static QJsonObject exactEntry(const QJsonArray& entries, const QString& text)
    {
        for (const QJsonValue& entry : entries)
            if (plain(entry.toObject().value("text").toString()) == text)
                return entry.toObject();
        return QJsonObject();
    }

    bool runMenuEntry(const QString& menu, const QString& entry)
    {
        if (!waitForReport([&](const QJsonObject& state) {
                return !menuEntry(state.value("menuBar").toArray(), menu).isEmpty();
            }))
            return false;
        if (!click(pointOf(menuEntry(report.value("menuBar").toArray(), menu).value("centre"))) ||
            !waitForReport([&](const QJsonObject& state) {
                return exactEntry(state.value("popupMenu").toArray(), entry).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(exactEntry(report.value("popupMenu").toArray(), entry).value("centre")));
    }

    // Controller > Add with the dialog's address, accepted; then the new
    // controller's row chosen in the navigator and Controller > Connect.
    bool addAndConnect(const QString& address)
    {
        const auto row = [&](const QJsonObject& state) {
            for (const QJsonValue& controller : state.value("rows").toArray())
                if (controller.toObject().value("text").toString().startsWith(address + QLatin1Char(' ')))
                    return controller.toObject();
            return QJsonObject();
        };
        return addController(address.section(QLatin1Char('.'), 3).toInt()) &&
               waitForReport([&](const QJsonObject& state) { return row(state).contains("centre"); }) &&
               click(pointOf(row(report).value("centre"))) &&
               waitForReport([&](const QJsonObject& state) { return row(state).value("selected").toBool(); }) &&
               runMenuEntry(QStringLiteral("Controller"), QStringLiteral("Connect"));
    }

    // Controller > Add with the dialog's address ending in `last`, accepted.
    bool addController(int last)
    {
        if (!runMenuEntry(QStringLiteral("Controller"), QStringLiteral("Add")) ||
            !waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("IpParameterDialog") &&
                       reportedObject(state, "spn_IpPart4").contains("centre");
            }))
            return false;
        return click(pointOf(reportedObject(report, "spn_IpPart4").value("centre"))) &&
               xdotool(QStringLiteral("key ctrl+a type %1").arg(last)) && xdotool(QStringLiteral("key Return")) &&
               waitForReport([](const QJsonObject& state) { return !state.contains("modal"); });
    }

    QString messageLog() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The demo served as the run command serves it, with its default ports: the
// dialog's address (which always means discovery port 1610) reaches it and
// the navigator shows its jobs. An address where nothing answers gives the
// message naming the address and the port tried.
TEST_F(AddControllerEndToEnd, TheDialogsAddressReachesTheDemoAndAFailureNamesAddressAndPort)
{
    const QString served = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    const QString silent = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    simulator.setProcessChannelMode(QProcess::MergedChannels);
    simulator.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorsim"),
                    {QStringLiteral("--address"), served, QStringLiteral("--remote-control-port"), QStringLiteral("0"),
                     QStringLiteral("--demo")});
    ASSERT_TRUE(simulator.waitForReadyRead(TestSupport::WaitBoundMs));
    const QString announcement = QString::fromLocal8Bit(simulator.readLine());
    ASSERT_TRUE(announcement.contains(QLatin1String("discovery 1611/udp and 1610/udp"))) << announcement.toStdString();
    {
        // The dialog opens with the served address.
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        const QStringList parts = served.split(QLatin1Char('.'));
        for (int part = 0; part < 4; ++part)
            seeded.setValue(QStringLiteral("IP connection dialog/address part %1").arg(part + 1), parts.at(part).toInt());
    }
    ASSERT_TRUE(startProgram({}, {QStringLiteral("spn_IpPart4")}));

    ASSERT_TRUE(addAndConnect(served)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport(
        [&](const QJsonObject& state) {
            const QJsonArray controllers = state.value("rows").toArray();
            return controllers.size() == 1 &&
                   controllers.at(0).toObject().value("text").toString().startsWith(served + QLatin1Char(' ')) &&
                   texts(controllers.at(0).toObject().value("children").toArray()).contains(QStringLiteral("Jobs"));
        },
        60000))
        << QJsonDocument(report.value("rows").toArray()).toJson().toStdString() << messageLog().toStdString();
    screenshot(QStringLiteral("new-user-added-controller.png"));

    ASSERT_TRUE(addAndConnect(silent)) << QJsonDocument(report).toJson().toStdString();
    // The message's cause reads "The controller at %IP (discovery port %PORT) could not be connected."
    const QRegularExpression reported(
        QStringLiteral("Name=\"CAL_CouldNotConnectToController\"[^>]*>\\s*<PARAM Name=\"IP\" Value=\"%1\"/>\\s*"
                       "<PARAM Name=\"PORT\" Value=\"1610\"/>")
            .arg(QRegularExpression::escape(silent)));
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return reported.match(messageLog()).hasMatch(); }, 60000))
        << messageLog().toStdString();
    screenshot(QStringLiteral("new-user-unreachable-controller.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace NewUserEndToEndTesting
