// The real program against the simulator program's demo controller, under
// Xvfb: what its message view's details say about an event, as a user reads
// them after clicking the message. An SVG import into the raw-lines job
// "Lines" shows the reader's report, a broken SVG the import's failure and its
// reason, a controller that goes away the closed connection with the
// controller's name, a refused Kovlink call the function and its result, and
// the controller's own system messages whatever levels they start at.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QSettings>

#include <functional>

#include <signal.h>

namespace MessagesEndToEndTest {

using namespace ProgramProbe;

const QString kDetails = QStringLiteral("txt_Details");
// The raw-lines table of the demo's form for a raw-lines job node.
const QString kRawLinesTable = QStringLiteral("rawLinesTable");

QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QJsonObject menuEntryStartingWith(const QJsonArray& entries, const QString& start)
{
    for (const QJsonValue& entry : entries)
        if (withoutAmpersands(entry.toObject().value("text").toString()).startsWith(start))
            return entry.toObject();
    return QJsonObject();
}

// The message view's row whose caption starts so, the last one when several do.
QJsonObject messageRow(const QJsonObject& state, const QString& caption)
{
    QJsonObject found;
    for (const QJsonValue& row : state.value("messageRows").toArray())
        if (row.toObject().value("text").toString().startsWith(caption))
            found = row.toObject();
    return found;
}

// The message view's row of the message with this symbolic name, the last one
// when several have it.
QJsonObject messageRowNamed(const QJsonObject& state, const QString& name)
{
    QJsonObject found;
    for (const QJsonValue& row : state.value("messageRows").toArray())
        if (row.toObject().value("columns").toArray().at(5).toString() == name)
            found = row.toObject();
    return found;
}

class MessagesEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        {
            // The import's own report is the message under test, not the
            // optimisation's after it.
            QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                             QSettings::IniFormat);
            seeded.setValue(QStringLiteral("VectorImportParameters/RunOptimize"), false);
        }
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {kDetails, kRawLinesTable}));
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                return navigatorRow(state, {QStringLiteral("Jobs")}).contains("centre") &&
                       state.contains("messageRows") && state.contains("menuBar");
            },
            60000))
            << QJsonDocument(report).toJson().toStdString();
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(home.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return file.fileName();
    }

    // Makes the node along the path the context: its container's row
    // clicked (and opened, for a node inside it), then its own row clicked.
    bool chooseNode(const QStringList& path)
    {
        const QStringList container{path.first()};
        // A second click on the chosen row would start renaming it.
        if (path.size() == 1)
            return click(pointOf(navigatorRow(report, container).value("centre")));
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(pointOf(navigatorRow(report, container).value("centre"))) ||
                !runTool(QStringLiteral("xdotool key Right")))
                return false;
        } while (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, path).contains("centre"); },
                                1000) &&
                 opening.elapsed() < TestSupport::WaitBoundMs);
        return navigatorRow(report, path).contains("centre") && click(pointOf(navigatorRow(report, path).value("centre")));
    }

    // The node's context menu in the navigator, the entry whose text starts
    // so, then the file dialog answered with the path typed in full.
    bool loadThroughContextMenu(const QStringList& node, const QString& entry, const QString& path)
    {
        const QPoint row = pointOf(navigatorRow(report, node).value("centre"));
        if (!runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 3").arg(row.x()).arg(row.y())) ||
            !waitForReport([&](const QJsonObject& state) {
                return !menuEntryStartingWith(state.value("popupMenu").toArray(), entry).isEmpty();
            }))
            return false;
        if (!click(pointOf(menuEntryStartingWith(report.value("popupMenu").toArray(), entry).value("centre"))))
            return false;
        if (!waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("QFileDialog");
            }))
            return false;
        screenshot(QStringLiteral("messages-end-to-end-file-dialog.png"));
        return runTool(QStringLiteral("xdotool type --delay 20 '%1'").arg(path)) &&
               runTool(QStringLiteral("xdotool key Return"));
    }

    // Clicks the message whose caption starts so and opens its details with a
    // double click; the details' text then, or empty when they never showed.
    QString detailsOf(const QString& caption)
    {
        return detailsOfRow([&](const QJsonObject& state) { return messageRow(state, caption); }, caption);
    }

    // The same for the row that 'find' picks, the details holding 'shown'.
    QString detailsOfRow(const std::function<QJsonObject(const QJsonObject&)>& find, const QString& shown)
    {
        if (!waitForReport([&](const QJsonObject& state) { return find(state).contains("centre"); }))
            return QString();
        const QPoint row = pointOf(find(report).value("centre"));
        if (!runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click --repeat 2 1").arg(row.x()).arg(row.y())))
            return QString();
        if (!waitForReport([&](const QJsonObject& state) {
                const QJsonObject details = reportedObject(state, kDetails);
                return details.value("visible").toBool() && details.value("text").toString().contains(shown);
            }))
            return QString();
        return reportedObject(report, kDetails).value("text").toString();
    }

    // Back from the details to the list of messages.
    bool backToTheList()
    {
        const QPoint details = pointOf(reportedObject(report, kDetails).value("centre"));
        return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click --repeat 2 1")
                           .arg(details.x())
                           .arg(details.y())) &&
               waitForReport([](const QJsonObject& state) {
                   return !reportedObject(state, kDetails).value("visible").toBool();
               });
    }

    // Accepts the import options as they are (no optimisation, as seeded).
    bool acceptImportOptions()
    {
        return waitForReport([](const QJsonObject& state) {
                   return state.value("modal").toObject().value("class").toString() ==
                          QLatin1String("CVectorImportOptionsDialog");
               }) &&
               runTool(QStringLiteral("xdotool key Return")) &&
               waitForReport([](const QJsonObject& state) { return !state.contains("modal"); });
    }
};

TEST_F(MessagesEndToEnd, AnSvgImportShowsTheReadersReportAndABrokenOneWhyItFailed)
{
    const QString good = writeFile(QStringLiteral("square.svg"),
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                   "<polyline points=\"0,0 10,0 10,10 0,10 0,0\"/>"
                                   "<text x=\"1\" y=\"1\">A</text></svg>\n");
    const QString broken = writeFile(QStringLiteral("broken.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>\n");
    ASSERT_FALSE(good.isEmpty());
    ASSERT_FALSE(broken.isEmpty());
    const QStringList lines{QStringLiteral("Jobs"), QStringLiteral("Lines")};
    ASSERT_TRUE(chooseNode(lines));

    ASSERT_TRUE(loadThroughContextMenu(lines, QStringLiteral("Load vectorgraphics"), good))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(acceptImportOptions()) << QJsonDocument(report).toJson().toStdString();
    const QString succeeded = detailsOf(QStringLiteral("The SVG import succeeded with the following results:"));
    screenshot(QStringLiteral("messages-end-to-end-svg-import.png"));
    EXPECT_TRUE(succeeded.contains(QStringLiteral("square.svg:"))) << succeeded.toStdString();
    EXPECT_TRUE(succeeded.contains(QStringLiteral("Scaling factor is 1 dots per mm."))) << succeeded.toStdString();
    EXPECT_TRUE(succeeded.contains(QStringLiteral("Text currently not supported!"))) << succeeded.toStdString();
    EXPECT_FALSE(succeeded.contains(QStringLiteral("reported:"))) << succeeded.toStdString();
    ASSERT_TRUE(backToTheList()) << QJsonDocument(report).toJson().toStdString();

    ASSERT_TRUE(loadThroughContextMenu(lines, QStringLiteral("Load vectorgraphics"), broken))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(acceptImportOptions()) << QJsonDocument(report).toJson().toStdString();
    const QString failed = detailsOf(QStringLiteral("The SVG import failed."));
    screenshot(QStringLiteral("messages-end-to-end-svg-failed.png"));
    EXPECT_TRUE(failed.contains(QStringLiteral("broken.svg:"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("Error on parsing content."))) << failed.toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(MessagesEndToEnd, AControllerThatGoesAwayIsNamedInTheClosedConnectionsMessage)
{
    const QString controllerName = report.value("rows").toArray().at(0).toObject().value("text").toString();
    ASSERT_FALSE(controllerName.isEmpty());
    simulator.kill();
    ASSERT_TRUE(simulator.waitForFinished(TestSupport::ProcessWaitBoundMs));

    const QString details = detailsOf(QStringLiteral("Connection to the controller closed"));
    screenshot(QStringLiteral("messages-end-to-end-connection-closed.png"));
    EXPECT_TRUE(details.contains(QStringLiteral("The connection to the controller was closed")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Sender:"))) << details.toStdString();
    EXPECT_TRUE(details.contains(controllerName))
        << details.toStdString() << "\nnavigator: " << controllerName.toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    // The application log keeps it with the controller and the cause after the session.
    QFile log(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/application.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    const QString line = QStringLiteral("Error: The connection to the controller %1 was lost: ").arg(controllerName);
    EXPECT_TRUE(logged.contains(line + QStringLiteral("the controller closed it or stopped answering")))
        << logged.toStdString();
}

// The optimisation of the raw-lines table in the node properties names the
// controller of the node as the sender of its report in the message list.
TEST_F(MessagesEndToEnd, TheRawLinesTablesOptimisationNamesTheControllerAsItsSender)
{
    const QString controllerName = report.value("rows").toArray().at(0).toObject().value("text").toString();
    ASSERT_FALSE(controllerName.isEmpty());
    ASSERT_TRUE(chooseNode({QStringLiteral("Jobs"), QStringLiteral("Lines")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, kRawLinesTable).value("visible").toBool();
    })) << QJsonDocument(report).toJson().toStdString();
    const QPoint table = pointOf(reportedObject(report, kRawLinesTable).value("centre"));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 3").arg(table.x()).arg(table.y())));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !menuEntryStartingWith(state.value("popupMenu").toArray(), QStringLiteral("Optimize")).isEmpty();
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(
        menuEntryStartingWith(report.value("popupMenu").toArray(), QStringLiteral("Optimize")).value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.value("modal").toObject().value("class").toString() ==
               QLatin1String("COptimizationParameterDialog");
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));

    const auto sender = [](const QJsonObject& state) {
        return messageRowNamed(state, QStringLiteral("QWL_Information")).value("columns").toArray().at(3).toString();
    };
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !state.contains("modal") && !messageRowNamed(state, QStringLiteral("QWL_Information")).isEmpty();
    })) << QJsonDocument(report).toJson().toStdString();
    screenshot(QStringLiteral("messages-end-to-end-table-optimisation.png"));
    EXPECT_EQ(sender(report), controllerName)
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(MessagesEndToEnd, ARefusedKovlinkCallNamesTheFunctionAndItsResult)
{
    // The controller's library refuses an empty font file before sending it.
    const QString empty = writeFile(QStringLiteral("empty.ttf"), QByteArray());
    ASSERT_FALSE(empty.isEmpty());
    const QStringList fonts{QStringLiteral("Fonts")};
    ASSERT_TRUE(chooseNode(fonts));
    ASSERT_TRUE(loadThroughContextMenu(fonts, QStringLiteral("Load font"), empty))
        << QJsonDocument(report).toJson().toStdString();

    const QString details = detailsOf(QStringLiteral("Kovlink function call failed"));
    screenshot(QStringLiteral("messages-end-to-end-kovlink-call.png"));
    EXPECT_TRUE(details.contains(QStringLiteral("The Kovlink function LoadFont failed: The callback was not registered.")))
        << details.toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(MessagesEndToEnd, AControllersSystemMessagesShowWhateverLevelTheyStartAt)
{
    const QString controllerName = report.value("rows").toArray().at(0).toObject().value("text").toString();
    ASSERT_FALSE(controllerName.isEmpty());
    // A QSM_Error at level 1, then the context "Job 1" at level 2 with an
    // FW_TEMPERATURE at level 3 below it.
    ASSERT_EQ(::kill(pid_t(simulator.processId()), SIGUSR2), 0);
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return messageRowNamed(state, QStringLiteral("QSM_Error")).contains("centre") &&
               messageRow(state, QStringLiteral("Job 1")).contains("centre");
    })) << QJsonDocument(report).toJson().toStdString();
    screenshot(QStringLiteral("messages-end-to-end-system-messages.png"));
    EXPECT_TRUE(messageRow(report, QStringLiteral("Unexpected XML tag")).isEmpty())
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();

    const QString error = detailsOfRow(
        [](const QJsonObject& state) { return messageRowNamed(state, QStringLiteral("QSM_Error")); },
        QStringLiteral("QSM_Error"));
    EXPECT_TRUE(error.contains(controllerName)) << error.toStdString();
    ASSERT_TRUE(backToTheList()) << QJsonDocument(report).toJson().toStdString();

    // The context holds its message, with the caption the firmware's message
    // database gives it.
    const QString context = detailsOf(QStringLiteral("Job 1"));
    screenshot(QStringLiteral("messages-end-to-end-system-message-context.png"));
    EXPECT_TRUE(context.contains(QStringLiteral("FW_TEMPERATURE"))) << context.toStdString();
    EXPECT_TRUE(context.contains(QStringLiteral("Controller temperature high"))) << context.toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace MessagesEndToEndTest
