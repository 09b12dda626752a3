// Two program instances (child processes) on one simulated controller open
// the same raw-lines job while its selection variable is missing: exactly
// one creates it, and a selection made in one is selected in the other, also
// after the first one was killed. An instance killed while it holds the
// creation guard does not stop a later one from creating the variable.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "scene/RawLinesRig.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <thread>

using namespace RawLinesTests;

namespace {

// Arguments of a child: the controller, the guard key, a folder for signals.
QString argument(int index)
{
    const QStringList arguments = QCoreApplication::arguments();
    return index + 1 < arguments.size() ? arguments.at(index + 1) : QString();
}

void say(const char* line)
{
    std::cout << "RAWLINES-" << line << std::endl;
}

// An instance as the program is one: the lifetime manager, the controller
// connected, the raw-lines node of "usr.job.Lines" in edit mode.
struct Instance
{
    Instance()
    {
        CSelectionNodeCreationGuard::setKey(argument(1));
        CVeltranoLifetimeManager::instance()->initPrepare();
        TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
        const QString identifier = argument(0);
        list->add(identifier);
        controller = list->at(list->indexOf(identifier));
        controller->connectDevice(false);
        if (!rigWaitUntil([&] {
                return controller->getConnectionState() == TLV_CAL::Connected
                    && controller->createNodeTreeIsFinished();
            }))
            return;
        TLV_CAL::CAbstractJobNode* job = nullptr;
        rigWaitUntil([&] {
            job = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QStringLiteral("usr.job.Lines")));
            return job != nullptr;
        });
        if (!job)
            return;
        node = std::make_unique<CRawLinesSceneNode>(nullptr, nullptr);
        node->setSelectionVariableWaitMs(TestSupport::WaitBoundMs);
        // On a thread of its own, as the factory's job-node thread does it.
        bool done = false;
        std::thread setting([&] {
            node->setJobNode(job);
            QMetaObject::invokeMethod(qApp, [&done] { done = true; }, Qt::QueuedConnection);
        });
        rigWaitUntil([&] { return done; });
        setting.join();
        node->sceneNodeAdded(0);
        node->sceneNodeRegistered(0);
        node->setEditing(true);
    }

    ~Instance()
    {
        node.reset();
        if (controller && controller->getConnectionState() == TLV_CAL::Connected) {
            controller->disconnectDevice();
            rigWaitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
        }
    }

    bool ready() const { return node && node->selectedOpcodeIndexVariable(); }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
    std::unique_ptr<CRawLinesSceneNode> node;
};

} // namespace

// Selects 3, 4 and 9 once the parent says so, then lives until killed.
STARTUP_SCENARIO(RawLinesSharedOpcodeIndexSelectingInstance)
{
    Instance instance;
    ASSERT_TRUE(instance.ready());
    say("READY");
    ASSERT_TRUE(rigWaitUntil([] { return QFile::exists(argument(2) + QStringLiteral("/select")); },
                          TestSupport::ProcessWaitBoundMs));
    instance.node->selectInRect(frameAround(3));
    instance.node->extendInRect(frameAround(4));
    instance.node->extendInRect(frameAround(9));
    say("SELECTED");
    QTest::qWait(TestSupport::ProcessWaitBoundMs);
}

// Follows the other instance's selection, then another client's.
STARTUP_SCENARIO(RawLinesSharedOpcodeIndexFollowingInstance)
{
    Instance instance;
    ASSERT_TRUE(instance.ready());
    say("READY");
    ASSERT_TRUE(rigWaitUntil([&] { return selected(*instance.node) == QList<uint>({3, 4, 9}); },
                          TestSupport::ProcessWaitBoundMs));
    say("SHARED");
    ASSERT_TRUE(rigWaitUntil([&] { return selected(*instance.node) == QList<uint>({7}); },
                          TestSupport::ProcessWaitBoundMs));
    say("STILL-WORKING");
}

// Holds the creation guard until killed.
STARTUP_SCENARIO(RawLinesSharedOpcodeIndexGuardHolder)
{
    CSelectionNodeCreationGuard::setKey(argument(1));
    CVeltranoLifetimeManager::instance()->initPrepare();
    CSelectionNodeCreationGuard guard;
    ASSERT_TRUE(guard.acquire());
    say("HOLDING");
    QTest::qWait(TestSupport::ProcessWaitBoundMs);
}

// Creates the variable if it is missing and binds to it.
STARTUP_SCENARIO(RawLinesSharedOpcodeIndexCreatingInstance)
{
    Instance instance;
    ASSERT_TRUE(instance.ready());
    say("READY");
}

namespace {

// Waits for a marker line of a child.
bool saw(QProcess& child, QByteArray& output, const char* line, int boundMs = TestSupport::ProcessWaitBoundMs)
{
    const QByteArray marker = QByteArray("RAWLINES-") + line + '\n';
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(marker)) {
        if (timer.elapsed() > boundMs || child.state() == QProcess::NotRunning)
            return output.contains(marker);
        child.waitForReadyRead(100);
        output += child.readAll();
    }
    return true;
}

} // namespace

TEST(RawLinesSharedOpcodeIndex, TwoInstancesShareTheSelectionAndSurviveAKilledOne)
{
    // The controller: the job without "opt.selectedOpcodeIndices", new nodes
    // made as a controller makes them, written values stored and echoed.
    TLV_CAL_Tests::CSimulatedController sim;
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->loadFixture();
    tree->loadRawLinesJobFixture(controllerBytes(tenVertices()));
    tree->add("usr.job.Lines.", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
    tree->addRawLinesOptionSet("usr.job.Lines", false, std::string());
    sim.nodes = QorSim::installNodeTreeCommands(sim.simulator, tree);
    sim.writes->setValueStore(tree);
    sim.writes->setEchoNodeModified(true);
    auto editing = QorSim::installNodeEditingCommands(sim.simulator, sim.nodes);
    // Every instance hears every change, as from a controller.
    sim.simulator.setNotifyAllClients(true);
    ASSERT_TRUE(sim.simulator.start());

    QTemporaryDir signalFolder;
    const QString key = QStringLiteral("RawLinesTwoInstances-%1").arg(QCoreApplication::applicationPid());
    const StartupScenario::Options options = StartupScenario::withArguments({sim.identifier(), key, signalFolder.path()});
    QTemporaryDir homeA, homeB, homeC, homeD;
    auto countNew = [&] {
        int count = 0;
        for (const auto& request : editing->newRequests())
            count += request == std::make_pair(std::string(SelectionPath), std::string("VAR:STRING")) ? 1 : 0;
        return count;
    };

    auto selecting = StartupScenario::start("RawLinesSharedOpcodeIndexSelectingInstance", homeA.path(), options);
    auto following = StartupScenario::start("RawLinesSharedOpcodeIndexFollowingInstance", homeB.path(), options);
    QByteArray selectingOutput, followingOutput;
    ASSERT_TRUE(saw(*selecting, selectingOutput, "READY")) << selectingOutput.toStdString();
    ASSERT_TRUE(saw(*following, followingOutput, "READY")) << followingOutput.toStdString();
    EXPECT_EQ(countNew(), 1);

    // A selection in one instance is the other's.
    QFile go(signalFolder.filePath(QStringLiteral("select")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(saw(*selecting, selectingOutput, "SELECTED")) << selectingOutput.toStdString();
    ASSERT_TRUE(saw(*following, followingOutput, "SHARED")) << followingOutput.toStdString();

    // Killed, the selecting instance leaves the other one working.
    selecting->kill();
    ASSERT_TRUE(selecting->waitForFinished(TestSupport::WaitBoundMs));
    tree->setValue(SelectionPath, QorSim::CSimValue::string("7"));
    sim.nodes->notifyModified(SelectionPath);
    ASSERT_TRUE(saw(*following, followingOutput, "STILL-WORKING")) << followingOutput.toStdString();
    ASSERT_TRUE(following->waitForFinished(TestSupport::ProcessWaitBoundMs));
    EXPECT_EQ(following->exitCode(), 0) << followingOutput.toStdString();

    // An instance dies holding the guard; with the variable gone, the next
    // instance still creates it.
    auto holder = StartupScenario::start("RawLinesSharedOpcodeIndexGuardHolder", homeC.path(), options);
    QByteArray holderOutput;
    ASSERT_TRUE(saw(*holder, holderOutput, "HOLDING")) << holderOutput.toStdString();
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(TestSupport::WaitBoundMs));
    sim.nodes->notifyDeleted({SelectionPath});
    auto creating = StartupScenario::start("RawLinesSharedOpcodeIndexCreatingInstance", homeD.path(), options);
    QByteArray creatingOutput;
    ASSERT_TRUE(saw(*creating, creatingOutput, "READY")) << creatingOutput.toStdString();
    ASSERT_TRUE(creating->waitForFinished(TestSupport::ProcessWaitBoundMs));
    EXPECT_EQ(creating->exitCode(), 0) << creatingOutput.toStdString();
    EXPECT_EQ(countNew(), 2);
    EXPECT_TRUE(tree->exists(SelectionPath));
}
