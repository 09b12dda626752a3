// The guard against ambiguous job-node transformations and the execution-mode
// submenu, on jobs served by the simulator.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagObject.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "TestSupport/WaitBounds.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using StartupScenario::text;

STARTUP_SCENARIO(JobNodeDecisions)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // Kovlink names the type of a job node only when the controller lists it.
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    for (const char* type : {"Job", "Transform2D", "Rectangle"})
        types.push_back(type);
    sim.commands.jobs->setJobNodeTypes(0, types);
    const std::string job = "usr.job.J0";
    tree.add(job, "exec", "VAR:SELECT", CSimValue::string("skip"));
    tree.setSelectEntries(job + ".exec", "execute\rskip\rneutral\rview only");
    for (const auto& [name, children] : {std::pair<std::string, int>{"Two", 2}, {"Three", 3}, {"One", 1}}) {
        tree.add(job, name, "JOB:Transform2D");
        for (int c = 0; c < children; ++c)
            tree.add(job + "." + name, "R" + std::to_string(c), "JOB:Rectangle");
    }
    tree.add("usr.job", "NoModes", "JOB:Job");
    tree.add("usr.job.NoModes", "exec", "VAR:SELECT", CSimValue::string(""));
    tree.setSelectEntries("usr.job.NoModes.exec", "");
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    const auto node = [controller](const std::string& path) {
        TLV_CAL::CAbstractNode* found = controller->getNode(QString::fromStdString(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    };

    // ------------------------------------------------------------ the guard
    QStringList reports;
    QObject context;
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &context,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                         TLV_Common::TMessageParameters parameters) {
                         if (!identifier.contains(QLatin1String("Transformation")))
                             return;
                         QStringList line{identifier, caller};
                         for (const char* key : {"TRANSFORMATION", "NODENAME", "PARENTNAME"})
                             line << parameters.value(QLatin1String(key)).toString();
                         reports << line.join(QLatin1Char('|'));
                     },
                     Qt::DirectConnection);
    TLV_CAL::CAbstractNode* inThree = node(job + ".Three.R1");
    TLV_CAL::CAbstractNode* inTwo = node(job + ".Two.R0");
    TLV_CAL::CAbstractNode* inOne = node(job + ".One.R0");
    TLV_CAL::CAbstractNode* plain = node(job + ".Two");
    const QString place = QStringLiteral("here()");
    struct GuardCase
    {
        TLV_CAL::CAbstractNode* viewed;
        QList<TLV_CAL::CAbstractNode*> nodes;
        bool refused;
        QString report;
    };
    const GuardCase cases[] = {
        {nullptr, {nullptr, inTwo, inThree}, true,
         QStringLiteral("VT_AmbiguousTransformationCancelled|here()|move|usr.job.J0.Three.R1|usr.job.J0.Three")},
        {plain, {inTwo}, false, QString()},
        {nullptr, {inTwo, inOne}, false, QString()},
        {inOne, {inOne}, true, QStringLiteral("VT_InvisibleTransformationCanceled|here()|move|usr.job.J0.One.R0|")},
        {plain, {plain}, true, QStringLiteral("VT_NewTransformationCanceled|here()|move|usr.job.J0.Two|")},
        {inTwo, {inTwo, plain}, false, QString()},
    };
    for (const GuardCase& c : cases) {
        reports.clear();
        EXPECT_EQ(manager->isJobNodeTransformationRefused(c.viewed, c.nodes, QStringLiteral("move"), place), c.refused);
        EXPECT_EQ(reports, c.report.isEmpty() ? QStringList() : QStringList{c.report});
    }

    // ------------------------------------------------- execution-mode menu
    std::unique_ptr<QMenu> menu(manager->createExecutionModeMenu(node(job)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Execution mode"));
    QStringList modes;
    QString checked;
    for (QAction* action : menu->actions()) {
        modes << action->text();
        EXPECT_TRUE(action->isCheckable());
        ASSERT_NE(action->actionGroup(), nullptr);
        EXPECT_TRUE(action->actionGroup()->isExclusive());
        if (action->isChecked())
            checked += action->text();
    }
    EXPECT_EQ(modes, (QStringList{QStringLiteral("execute"), QStringLiteral("skip"), QStringLiteral("neutral"),
                                  QStringLiteral("view only")}));
    EXPECT_EQ(checked, QStringLiteral("skip"));
    // Choosing an entry writes it into the job's "exec".
    std::mutex writesLock;
    std::vector<std::pair<int64_t, std::string>> writes;
    sim.writes->setWriteObserver([&](int64_t id, const TLV_Kovlink::TAGOBJECT* value) {
        const auto* textValue = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(value);
        std::lock_guard<std::mutex> guard(writesLock);
        writes.emplace_back(id, textValue ? textValue->text() : std::string());
    });
    // The context-menu dispatch names the job the menu was opened for.
    manager->process_requestContextMenu(nullptr, node(job), QPoint());
    menu->actions().at(2)->trigger();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    const std::pair<int64_t, std::string> expected{tree.idOf(job + ".exec"), "neutral"};
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] {
            std::lock_guard<std::mutex> guard(writesLock);
            return std::find(writes.begin(), writes.end(), expected) != writes.end();
        },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(manager->createExecutionModeMenu(node("usr.job.NoModes")), nullptr);
    EXPECT_EQ(manager->createExecutionModeMenu(node(job + ".Two")), nullptr);
    EXPECT_EQ(manager->createExecutionModeMenu(nullptr), nullptr);
    menu.reset();
    sim.writes->setWriteObserver(nullptr);
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

TEST(JobNodeDecisions, GuardRefusesAmbiguousTransformationsAndJobsOfferTheirExecutionModes)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("JobNodeDecisions", home.path());
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
}
