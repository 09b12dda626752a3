// The real program against the simulator program serving a large tree, under
// Xvfb: the navigator shows the controller, its containers and every job; a
// real click into the navigator activates its dock. A probe preloaded into the
// program reports what the navigator shows; a screenshot is kept.
#include "support/ProgramProbe.h"

#include "QorSim/NodeTree.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QSet>

namespace {

using namespace ProgramProbe;

const int kBulkJobNodes = 20000;

// The jobs the simulator program serves with --bulk-job-nodes, built the same way.
QSet<QString> servedJobs()
{
    QorSim::CNodeTree tree;
    tree.loadFixture();
    tree.addBulkJobNodes(kBulkJobNodes);
    QSet<QString> names;
    for (const std::string& name : tree.childNames("usr.job")) {
        std::string type;
        QorSim::CSimValue value;
        if (tree.nodeInfo("usr.job." + name, type, value) && type == "JOB:Job")
            names.insert(QString::fromStdString(name));
    }
    return names;
}

using NavigatorEndToEnd = ProgramProbe::EndToEndTest;

TEST_F(NavigatorEndToEnd, ShowsTheLargeTreeAndAClickActivatesTheNavigatorDock)
{
    const QString identifier = startSimulator({QStringLiteral("--bulk-job-nodes"), QString::number(kBulkJobNodes)});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}));

    const QSet<QString> jobs = servedJobs();
    ASSERT_GT(jobs.size(), 100);
    // The simulated controller holds no "usr.data.fonts": there is no Fonts row, and no row without a name.
    // How fast the tree fills is measured by the navigator model benchmark; here only a hang fails.
    const QStringList containers{"Jobs", "Pens", "Devices"};
    const bool complete = waitForReport(
        [&](const QJsonObject& state) {
            const QJsonArray controllers = state.value("rows").toArray();
            if (controllers.size() != 1)
                return false;
            const QJsonArray children = controllers.at(0).toObject().value("children").toArray();
            const QStringList shownContainers = texts(children);
            const QStringList shownJobs = texts(childrenNamed(children, QStringLiteral("Jobs")));
            return shownContainers == containers &&
                   QSet<QString>(shownJobs.begin(), shownJobs.end()) == jobs;
        });
    if (!complete) {
        const QJsonArray controllers = report.value("rows").toArray();
        const QJsonArray children = controllers.at(0).toObject().value("children").toArray();
        const QStringList shown = texts(childrenNamed(children, QStringLiteral("Jobs")));
        const QSet<QString> shownSet(shown.begin(), shown.end());
        FAIL() << "controllers " << texts(controllers).join(' ').toStdString() << "; containers "
               << texts(children).join(' ').toStdString() << "; jobs missing "
               << QStringList((jobs - shownSet).values()).join(' ').toStdString() << "; jobs not served "
               << QStringList((shownSet - jobs).values()).join(' ').toStdString();
    }
    // The one controller row: its address, with the controller's name once it is known.
    const QStringList rows = texts(report.value("rows").toArray());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(address)) << rows.first().toStdString();

    EXPECT_GT(QFile(screenshot(QStringLiteral("navigator-end-to-end.png"))).size(), 0);

    // Another dock first, so that the click into the navigator has something to change.
    // The dock that is active already and the fixed docks announce nothing: the
    // docks are clicked in turn until one of them becomes the active view. A
    // short look per dock only decides when to click the next one; an
    // announcement that comes late still counts, whichever click it answers.
    const QString navigatorDock = report.value("navigatorDock").toString();
    ASSERT_FALSE(navigatorDock.isEmpty());
    const auto lastActivated = [](const QString& name) {
        return [name](const QJsonObject& state) {
            const QJsonArray activated = state.value("activated").toArray();
            return !activated.isEmpty() && activated.last().toString() == name;
        };
    };
    const int activatedBefore = report.value("activated").toArray().size();
    const auto otherDockActivated = [&](const QJsonObject& state) {
        const QJsonArray activated = state.value("activated").toArray();
        return activated.size() > activatedBefore && !activated.last().toString().isEmpty() &&
               activated.last().toString() != navigatorDock;
    };
    for (const QJsonValue& value : report.value("docks").toArray()) {
        const QJsonObject dock = value.toObject();
        const QString name = dock.value("name").toString();
        if (name == navigatorDock || name.isEmpty())
            continue;
        // On its title bar: inside, a click activates only on the parts its view names.
        ASSERT_TRUE(click(pointOf(dock.value(dock.contains("titleBar") ? "titleBar" : "centre"))));
        if (waitForReport(otherDockActivated, 3000))
            break;
    }
    ASSERT_TRUE(otherDockActivated(report) || waitForReport(otherDockActivated))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(report.value("firstRow"))));
    EXPECT_TRUE(waitForReport(lastActivated(navigatorDock), TestSupport::WaitBoundMs))
        << QJsonDocument(report.value("activated").toArray()).toJson().toStdString();

    // This controller offers no GUI resources of its own, as older firmware
    // does not: the one message is a warning that names them, nothing fails.
    const QJsonArray messages = report.value("messageRows").toArray();
    ASSERT_EQ(messages.size(), 1) << QJsonDocument(messages).toJson().toStdString();
    const QJsonArray columns = messages.at(0).toObject().value("columns").toArray();
    EXPECT_EQ(columns.at(1).toString(), QStringLiteral("Warning"));
    EXPECT_EQ(columns.at(5).toString(), QStringLiteral("CAL_OperationUnsupported"));
    QFile log(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral(
        "Value=\"The currently used firmware is not able to provide client GUI resources.\"")))
        << logged.toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace
