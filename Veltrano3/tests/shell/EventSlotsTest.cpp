// The program started through its start-up steps keeps its action states,
// status bar and controllers in step with contexts, connections, messages,
// options and views; showing the window writes the graphics report.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/log/AbstractLogAppender.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/log/LogMessage.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/util/StringUtil.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/interfaces/ISelectionPermissions.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"
#include "TestSupport/WaitBounds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::shutDown;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

namespace {

// The test sets this variable and the scenario reads it. Both sides need the same address, because
// the program gets the controller on its command line before the scenario has created the
// simulator.
const char* const kSimulatorAddressVariable = "VELTRANO_TEST_SIMULATOR_ADDRESS";
// The port is fixed for the same reason: it is part of the "--controller" argument and cannot be
// chosen when the simulator starts.
constexpr uint16_t kDiscoveryPort = 1611;

// A simulated controller on a given loopback address, so that the parent
// can name it on the child's command line.
struct CNamedSimulator
{
    // The options are built inside the initialiser because the simulator is the first member and
    // takes them at construction. The three command sets that follow are installed on this
    // finished simulator.
    explicit CNamedSimulator(const std::string& address)
        : simulator([&] {
              QorSim::CSimulatorOptions options;
              options.address = address;
              options.discoveryPort = kDiscoveryPort;
              options.remoteControlPort = 0;
              return options;
          }()),
          commands(QorSim::installDefaultCommands(simulator)),
          nodes(QorSim::installNodeTreeCommands(simulator)),
          writes(QorSim::installNodeSetCommands(simulator))
    {
        nodes->tree().loadControllerFixture();
        // This pointer refers to the tree but shares ownership of the node commands, so the tree
        // cannot go away while the store uses it. Values written by the program end up in the same
        // tree that simValue reads.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
    }

    // The order of the members is their order of construction: the simulator has to stay first,
    // since the others are installed on it, and it is destroyed last.
    QorSim::CSimulator simulator;
    QorSim::CDefaultCommands commands;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeSetCommands> writes;
};

void addFeature(QorSim::CSessionState& session, const char* name)
{
    // The list is copied, extended and set again as a whole; adding to the copy alone would change
    // nothing in the session.
    auto features = session.features();
    features.push_back({name});
    session.setFeatures(features);
}

std::string simValue(QorSim::CNodeTreeCommands& nodes, const char* path)
{
    std::string type;
    QorSim::CSimValue value;
    // An unknown path and a node with an empty value both give an empty text, which the client
    // time check takes as "not written yet".
    return nodes.tree().nodeInfo(path, type, value) ? value.text : std::string();
}

// The status-bar parts the user sees.
struct CStatusBar
{
    explicit CStatusBar(CMainWindow* window)
    {
        // The widgets are looked up once and kept as plain pointers, so the object may only be
        // used while the window and its status bar exist.
        bar = window->statusBar()->findChild<QProgressBar*>();
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
            // The caption is recognised by its text at this moment. If it is not found the pointer
            // stays null, which the scenario asserts against before it uses the fields.
            if (label->text() == QLatin1String("Firmware memory usage:"))
                memoryCaption = label;
            labels << label;
        }
    }
    // The whole text has to match. A label reading "name - sim-1.0" does not count as showing
    // "name", so the connected and the unconnected display can be told apart.
    bool showsText(const QString& text) const
    {
        for (QLabel* label : labels)
            if (label->text() == text)
                return true;
        return false;
    }
    // Only used in failure output, to show what the labels said when a wait ran out.
    QString texts() const
    {
        QStringList all;
        for (QLabel* label : labels)
            all << label->text();
        return all.join('|');
    }
    // isHidden asks whether a widget itself was hidden, independent of its window being on screen.
    // The two methods are not opposites: with only one of the fields hidden both return false, so
    // a half-switched status bar passes neither check.
    bool fieldsShown() const { return !bar->isHidden() && !memoryCaption->isHidden(); }
    bool fieldsHidden() const { return bar->isHidden() && memoryCaption->isHidden(); }

    QProgressBar* bar = nullptr;
    QLabel* memoryCaption = nullptr;
    QList<QLabel*> labels;
};

// A command whose text change the manager is told about.
class CNamedCommand : public QObject, public QUndoCommand
{
    Q_OBJECT
public:
    explicit CNamedCommand(const QString& text) { setText(text); }
    // An undo command has no signal of its own for a new text, so this one sends it. The text is
    // set first, because a receiver that reads the command or the stack must find the new one.
    void rename(const QString& text)
    {
        setText(text);
        emit textChanged(this);
    }
signals:
    void textChanged(QUndoCommand* sender);
};

// A view whose selection query fails.
class CThrowingView : public QWidget, public ISelectionPermissions
{
    Q_OBJECT
    Q_INTERFACES(ISelectionPermissions)
public:
    // Each of the six selection queries throws, so the failure occurs no matter which one the
    // action update asks first.
    bool canSelectAll() override { throw std::runtime_error("selection query failed"); }
    bool canDeselectAll() override { throw std::runtime_error("selection query failed"); }
    bool canInvertSelection() override { throw std::runtime_error("selection query failed"); }
    bool canSelectNext() override { throw std::runtime_error("selection query failed"); }
    bool canSelectPrevious() override { throw std::runtime_error("selection query failed"); }
    bool canDeleteSelection() override { throw std::runtime_error("selection query failed"); }
};

bool isEnabled(CMainWindow* window, const char* name)
{
    // A name without an action counts as disabled. The names used in the scenario are also
    // expected to be enabled at some point, which a misspelt one could not satisfy.
    QAction* action = window->getAction(QLatin1String(name));
    return action && action->isEnabled();
}

void settle(int milliseconds = 300)
{
    // The condition is never true, so the full time passes. This is for checks that something does
    // not happen, where there is no event to wait for.
    waitUntil([] { return false; }, milliseconds);
}

} // namespace

STARTUP_SCENARIO(ShellEventCycle)
{
    // The simulator has to be running before initComplete, which starts connecting to the
    // controller named on the command line.
    CNamedSimulator sim(qEnvironmentVariable(kSimulatorAddressVariable).toStdString());
    addFeature(*sim.commands.session, "ClientTime");
    // With the job state ready from the start, the start action becomes available through
    // connecting alone. The build name set next is the one the status bar is later expected to
    // show.
    sim.commands.session->setPlcState(0, QorSim::CPlcStateCommands::kJobReady);
    ASSERT_TRUE(QorSim::setFirmwareBuildName(*sim.nodes, "sim-1.0"));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    CVeltranoOptions* options = Manager::getOptions();
    QTemporaryDir pens, fonts;
    // The options are set before the connection is made because the connect steps hand them to the
    // controller. Two pen folders are used so that the joined form can be checked as well.
    options->getPensPath()->setValue({pens.path() + "/a", pens.path() + "/b"});
    options->getFontsPath()->setValue({fonts.path()});
    options->getPreferencesClientTime()->setValue(true);
    manager->showGUI();

    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    // The scenario has added no controller itself; the single entry comes from the command line.
    ASSERT_EQ(list->size(), 1);
    CAbstractSystemController* controller = list->at(0);
    CContextManager* contexts = Manager::getContextManager();
    contexts->setControllerContext(controller);
    // The labels are collected here, after the window was built, and the same objects are watched
    // through all later steps.
    const CStatusBar status(window);
    ASSERT_TRUE(status.bar && status.memoryCaption);
    QAction* start = window->getAction(QStringLiteral("controllerJobStart"));

    // While not connected: no job actions, the name alone, no monitors.
    const auto expectUnconnected = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(isEnabled(window, "controllerJobStart"));
        EXPECT_FALSE(isEnabled(window, "controllerJobAbort"));
        EXPECT_EQ(start->toolTip(), QStringLiteral("No controller selected"));
        EXPECT_TRUE(status.showsText(controller->getName()));
        EXPECT_TRUE(status.fieldsHidden());
    };
    expectUnconnected("disconnected");
    manager->initComplete();
    // The state is checked before any event is processed, as the connection could otherwise
    // already be complete. Processing events afterwards lets pending updates reach the window,
    // which must still show the unconnected display.
    ASSERT_EQ(controller->getConnectionState(), TLV_CAL::Connecting);
    QCoreApplication::processEvents();
    expectUnconnected("connecting");

    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    // The name may change with what the controller tells once connected.
    ASSERT_TRUE(waitUntil([&] { return status.showsText(controller->getName() + QStringLiteral(" - sim-1.0")); },
        TestSupport::WaitBoundMs))
        << int(controller->getConnectionState()) << " " << status.texts().toStdString();
    EXPECT_TRUE(status.fieldsShown());
    EXPECT_TRUE(isEnabled(window, "controllerJobStart"));
    EXPECT_EQ(start->toolTip(), QStringLiteral("Start job on controller %1").arg(controller->getName()));

    // The connect steps: search paths, client time.
    char* penPath = GetPenPath(controller->getControllerHandle());
    char* fontPath = GetFontPath(controller->getControllerHandle());
    // The folders are joined with ";" into one text, so the pens path is expected as the "/a"
    // folder, a semicolon and the "/b" folder.
    EXPECT_EQ(QString::fromUtf8(penPath), options->getPensPath()->getValue().join(';'));
    EXPECT_EQ(QString::fromUtf8(fontPath), options->getFontsPath()->getValue().join(';'));
    // The two path strings belong to the caller and have to be released with the library's own
    // function, after the last comparison that reads them.
    CLFree(penPath);
    CLFree(fontPath);
    EXPECT_TRUE(controller->hasFeature(QStringLiteral("ClientTime")));
    EXPECT_TRUE(controller->useClientTime());
    // Having the option in effect on the controller is not enough: the time and date must have
    // arrived in the simulator's tree, which happens some time after connecting.
    EXPECT_TRUE(waitUntil([&] {
        return !simValue(*sim.nodes, "stat.clienttime.TimeStr").empty()
            && !simValue(*sim.nodes, "stat.clienttime.DateStr").empty();
    }, TestSupport::WaitBoundMs));

    // The job actions follow the PLC state the controller reports.
    manager->on_action_controllerJobStart_triggered();
    // The state is sent by the test and not produced by the start command. The actions therefore
    // change because of what the controller reports, not because the user pressed start.
    sim.nodes->sendPlcState(0, QorSim::CPlcStateCommands::kJobActive);
    EXPECT_TRUE(waitUntil([&] {
        return !isEnabled(window, "controllerJobStart") && isEnabled(window, "controllerJobAbort");
    }, TestSupport::WaitBoundMs));
    sim.nodes->sendPlcState(0, QorSim::CPlcStateCommands::kJobReady);
    EXPECT_TRUE(waitUntil([&] {
        return isEnabled(window, "controllerJobStart") && !isEnabled(window, "controllerJobAbort");
    }, TestSupport::WaitBoundMs));

    // CPU load moves the bar.
    sim.nodes->tree().setValue("stat.cpu.load", QorSim::CSimValue::int32(61));
    // Changing the tree alone tells nobody; this notification is what makes the program take up
    // the new value.
    sim.nodes->notifyModified("stat.cpu.load");
    EXPECT_TRUE(waitUntil([&] { return status.bar->value() == 61; }, TestSupport::WaitBoundMs));

    // A pen node as the context enables saving it.
    TLV_CAL::CAbstractNode* pensNode = controller->getSubNode_UsrPens();
    ASSERT_TRUE(pensNode && pensNode->childNodeHandlesCount() > 0);
    TLV_CAL::CAbstractNode* pen = controller->getNode(pensNode->childNodeHandlesAt(0));
    ASSERT_TRUE(pen);
    // The action is checked without a node first, so that enabling it afterwards can only come
    // from the pen in the context.
    EXPECT_FALSE(isEnabled(window, "fileSavePen"));
    contexts->setNodeContext(pen);
    EXPECT_TRUE(isEnabled(window, "fileSavePen"));
    contexts->setNodeContext(nullptr);

    // Firmware check on a controller that is not the context controller.
    TLV_CAL_Tests::CSimulatedController other;
    other.nodes->tree().loadControllerFixture();
    ASSERT_TRUE(other.simulator.start()) << other.simulator.errorText();
    list->add(other.identifier());
    // The position is looked up by identifier, since the list already holds the controller from
    // the command line.
    CAbstractSystemController* second = list->at(list->indexOf(other.identifier()));
    ASSERT_TRUE(second);
    struct FirmwareCase
    {
        const char* build;
        bool refused;
    };
    // The first two builds differ only in upper and lower case and are treated differently, so the
    // comparison is exact. The third one shows that other builds pass.
    const FirmwareCase firmwares[] = {{"fw-2.1", true}, {"FW-2.1", false}, {"fw-3.0", false}};
    for (const FirmwareCase& c : firmwares) {
        SCOPED_TRACE(c.build);
        // The build name has to be in place before connecting, as the check reads it from the new
        // connection. One controller goes through all rows and must be disconnected at the end of
        // each.
        ASSERT_TRUE(QorSim::setFirmwareBuildName(*other.nodes, c.build));
        QSignalSpy reports(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
        // The log records each state, because a refused controller may be connected so briefly
        // that a look at the current state would miss it.
        TLV_CAL_Tests::CStateLog states(second);
        second->connectDevice(false);
        ASSERT_TRUE(waitUntil([&] { return states.states().contains(TLV_CAL::Connected); }, TestSupport::WaitBoundMs));
        // A refused controller is let go once its check has run; an accepted
        // one must still be connected well after that.
        const bool left = waitUntil([&] { return second->getConnectionState() == TLV_CAL::Disconnected; },
                                    c.refused ? TestSupport::WaitBoundMs : 1500);
        EXPECT_EQ(left, c.refused);
        int refusals = 0;
        // Other messages may be reported during the round, so the refusals are picked out by their
        // id and counted: one for a refused build, none for an accepted one.
        for (const QList<QVariant>& report : reports) {
            if (report.at(4).toString() != VT_UnsupportedFirmware)
                continue;
            ++refusals;
            const auto parameters = report.at(6).value<TLV_Common::TMessageParameters>();
            EXPECT_EQ(parameters.value(QStringLiteral("CONTROLLER")).toString(), other.identifier());
            EXPECT_EQ(parameters.value(QStringLiteral("FIRMWARE")).toString(), QLatin1String(c.build));
        }
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        // An accepted controller is still connected here. The next row needs it disconnected, or
        // its connect call would not run the check for the new build name.
        if (!left) {
            second->disconnectDevice(false);
            ASSERT_TRUE(waitUntil([&] { return second->getConnectionState() == TLV_CAL::Disconnected; },
                TestSupport::WaitBoundMs));
        }
    }

    // After switching the context, the old controller's load no longer moves the bar.
    ASSERT_TRUE(QorSim::setFirmwareBuildName(*other.nodes, "sim-2.0"));
    second->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return second->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    contexts->setControllerContext(second);
    // The build name is read once connected; the status bar follows it.
    EXPECT_TRUE(waitUntil([&] { return status.showsText(second->getName() + QStringLiteral(" - sim-2.0")); },
        TestSupport::WaitBoundMs))
        << status.texts().toStdString();
    // The new load must differ from what the bar shows, or an update would go unnoticed: with 77
    // on the bar, 78 is sent, and otherwise 77.
    const int shown = status.bar->value();
    sim.nodes->tree().setValue("stat.cpu.load", QorSim::CSimValue::int32(shown == 77 ? 78 : 77));
    sim.nodes->notifyModified("stat.cpu.load");
    // A full second is given for an update that should not come, before the bar is compared with
    // its old value.
    settle(1000);
    EXPECT_EQ(status.bar->value(), shown);
    contexts->setControllerContext(controller);

    // Error messages show a toast of their caption (else cause, else id); others none.
    QSignalSpy received(Manager::getMessageManager(), &TLV_Common::CMessageManager::newMessageReceived);
    // The severities that occurred are collected to prove after the loop that the ids covered
    // errors as well as lesser messages. Without that, a changed severity could leave one of the
    // two cases untested.
    QList<int> severities;
    for (const QString& id : {VT_UnsupportedFirmware, VT_BufferOverrun, VT_Information, VT_OperationFailed}) {
        SCOPED_TRACE(id.toStdString());
        // A toast of the previous message would pass for one of the current message, so it is
        // cleared before each step.
        if (CToast* toast = CToast::sharedToast())
            toast->clearMessage();
        // The message is not delivered within the append call. The count taken here tells when the
        // new one has arrived, and it is then the last entry of the spy.
        const int before = received.size();
        CVeltranoMessageHandler::instance()->appendMessage(id, manager, QStringLiteral("test"));
        ASSERT_TRUE(waitUntil([&] { return received.size() > before; }, TestSupport::WaitBoundMs));
        auto* message = qobject_cast<TLV_Common::CMessageData*>(received.last().at(0).value<QObject*>());
        ASSERT_TRUE(message);
        severities << message->getSeverityId();
        // For severities other than 3 this stays empty, which matches a cleared toast as well as
        // one that was never created.
        QString expected;
        if (message->getSeverityId() == 3) {
            expected = !message->getCaption().isEmpty() ? message->getCaption()
                : !message->getCause().isEmpty()       ? message->getCause()
                                                       : message->getSymbolicName();
        }
        EXPECT_EQ(CToast::sharedToast() ? CToast::sharedToast()->message() : QString(), expected);
    }
    EXPECT_TRUE(severities.contains(3)) << QStringList([&] { QStringList l; for (int v : severities) l << QString::number(v); return l; }()).join(',').toStdString();
    EXPECT_TRUE(severities.contains(2) || severities.contains(1));

    // Undo texts follow only the command at or just below the stack's index.
    QUndoStack* stack = Manager::getUndoStack();
    ASSERT_TRUE(stack);
    // The stack takes ownership when the commands are pushed. After three pushes and one undo its
    // index is 2, so "second" is the next to undo, "third" the next to redo and "first" is
    // neither.
    CNamedCommand* commands[] = {new CNamedCommand("first"), new CNamedCommand("second"), new CNamedCommand("third")};
    for (CNamedCommand* command : commands) {
        QObject::connect(command, &CNamedCommand::textChanged, manager, &Manager::process_undoCommandTextChanged);
        stack->push(command);
    }
    stack->undo();
    QAction* undo = window->getUndoAction();
    QAction* redo = window->getRedoAction();
    // The two placeholder texts show whether an action was touched: an update replaces them with
    // the stack's text, and an ignored change leaves them.
    undo->setText(QStringLiteral("u"));
    redo->setText(QStringLiteral("r"));
    commands[0]->rename(QStringLiteral("first renamed"));
    EXPECT_EQ(undo->text(), QStringLiteral("u"));
    EXPECT_EQ(redo->text(), QStringLiteral("r"));
    commands[2]->rename(QStringLiteral("third renamed"));
    EXPECT_EQ(redo->text(), stack->redoText());
    EXPECT_EQ(undo->text(), QStringLiteral("u"));
    // This one comes last because it replaces the placeholder of the undo action, which the two
    // checks before still need.
    commands[1]->rename(QStringLiteral("second renamed"));
    EXPECT_EQ(undo->text(), stack->undoText());
    // Clearing deletes the three commands, so the pointers in the array must not be used after
    // this.
    stack->clear();

    // Message-view options drive their actions.
    QAction* list_ = window->getAction(QStringLiteral("messageShowList"));
    QAction* details = window->getAction(QStringLiteral("messageShowDetails"));
    // The active view's action is checked and also disabled, so the user can only choose the other
    // one. Going to 1 and then to 0 tests the switch in both directions.
    options->getMessageViewViewMode()->setValue(1);
    EXPECT_TRUE(details->isChecked() && !details->isEnabled());
    EXPECT_TRUE(!list_->isChecked() && list_->isEnabled());
    options->getMessageViewViewMode()->setValue(0);
    EXPECT_TRUE(!details->isChecked() && details->isEnabled());
    EXPECT_TRUE(list_->isChecked() && !list_->isEnabled());
    QAction* focusLast = window->getAction(QStringLiteral("messageFocusLast"));
    // With both values set in turn, at least one is a real change, whatever the option held
    // before.
    for (bool on : {false, true}) {
        options->getMessageViewFocusLastMessage()->setValue(on);
        EXPECT_EQ(focusLast->isChecked(), on);
    }

    // The navigator has the three node actions once, however often it is added.
    QWidget* navigator = window->getNavigatorView();
    ASSERT_TRUE(navigator);
    QWidget* navigatorDock = nullptr;
    // The signal below needs the dock and not the view, so the dock that wraps the navigator is
    // searched among the window's docks.
    for (CDockWidgetView* dock : window->findChildren<CDockWidgetView*>())
        if (dock->getView() == navigator)
            navigatorDock = dock;
    ASSERT_TRUE(navigatorDock);
    // The signal is sent once more for a navigator that is already in place. The comparison with
    // the exact list then fails if an action was added twice or in another order.
    emit Manager::getViewManager()->viewAdded(navigatorDock);
    const QList<QAction*> expectedActions = {window->getAction(QStringLiteral("nodeRename")),
                                             window->getAction(QStringLiteral("nodeToggleSelection")),
                                             window->getAction(QStringLiteral("nodeDelete"))};
    EXPECT_EQ(navigator->actions(), expectedActions);
    for (QAction* action : expectedActions)
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    // The main keyboard and the keypad send different keys for Enter, so the action needs a
    // shortcut for each.
    EXPECT_EQ(window->getAction(QStringLiteral("nodeToggleSelection"))->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Return),
                                   QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Enter)}));

    // Disconnected again: back to the first state.
    controller->disconnectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return status.fieldsHidden() && status.showsText(controller->getName()); },
        TestSupport::WaitBoundMs));
    expectUnconnected("disconnected again");

    // Closing aborts running connection attempts, whoever sends the signal.
    second->disconnectDevice(false);
    // The second controller is still connected from the context check and has to be let go before
    // a new attempt can be started.
    ASSERT_TRUE(waitUntil([&] { return second->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    // A controller that boots late: without the abort it would end Connected.
    other.commands.session->setBootDelay(std::chrono::milliseconds(2000));
    // The log is created after the disconnect, so it holds the states of this attempt alone.
    TLV_CAL_Tests::CStateLog attempt(second);
    second->connectDevice(false);
    ASSERT_EQ(second->getConnectionState(), TLV_CAL::Connecting);
    // The signal's argument is an object that has nothing to do with the window, so the reaction
    // cannot depend on who is named in it.
    QObject stranger;
    emit window->closing(&stranger);
    EXPECT_TRUE(waitUntil([&] { return second->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    // Ending up disconnected is not enough: the controller could have connected first and been
    // dropped afterwards. The recorded states rule that out.
    EXPECT_FALSE(attempt.states().contains(TLV_CAL::Connected));
    shutDown();
}

TEST(ShellEvents, ActionStatesStatusBarConnectStepsMessagesAndViewsFollowTheProgram)
{
    PluginHome home;
    const QString address = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    // The variable is set before the run so that the started program inherits it, and removed
    // afterwards so that later tests do not see it.
    qputenv(kSimulatorAddressVariable, address.toLatin1());
    // The address and port given here have to be those on which the scenario starts its simulator.
    const auto result = home.run("ShellEventCycle", {QStringLiteral("--controller"),
                                                     QStringLiteral("QOR#%1:%2").arg(address).arg(kDiscoveryPort)});
    qunsetenv(kSimulatorAddressVariable);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

namespace {

// A made-up sysfs tree of DRM adapters: (vendor id, vram bytes) each.
QString writeAdapters(const QString& root, const QList<QPair<QString, quint64>>& adapters)
{
    // Each adapter gets a folder of its own, counted from 0: two adapters give "card0" and
    // "card1". The root is returned so that the call can be passed on directly as an argument.
    for (int i = 0; i < adapters.size(); ++i) {
        const QString device = root + QStringLiteral("/class/drm/card%1/device/").arg(i);
        QDir().mkpath(device);
        const auto write = [&](const char* name, const QString& text) {
            QFile file(device + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
            // Each value ends with a line break, as such files do in the real tree. The file is
            // closed when it goes out of scope, so the content is on disk when the function
            // returns.
            file.write(text.toLatin1() + "\n");
        };
        write("vendor", adapters.at(i).first);
        write("device", QStringLiteral("0x1234"));
        write("mem_info_vram_total", QString::number(adapters.at(i).second));
    }
    return root;
}

// Every record as "text [source]", taken on the log's own thread.
class CRecordingAppender : public TLV_Common::CAbstractLogAppender
{
public:
    // The object registers itself and takes itself out again in the destructor, so records arrive
    // exactly as long as it exists.
    CRecordingAppender() : CAbstractLogAppender(nullptr)
    {
        TLV_Common::CApplicationLog::instance()->addLogAppender(this);
    }
    ~CRecordingAppender() override { TLV_Common::CApplicationLog::instance()->removeLogAppender(this); }
    void doWrite(const TLV_Common::CLogMessage* message) override
    {
        // Records are written on the log's thread while the test reads them on its own, so each
        // access to the text takes the lock.
        const QMutexLocker locker(&m_lock);
        // The source follows the text directly in brackets. A check can therefore look for a
        // message together with the method that wrote it in a single search.
        m_records += message->message() + QStringLiteral(" [") + message->caller() + QStringLiteral("]\n");
    }
    int count(const QString& part)
    {
        const QMutexLocker locker(&m_lock);
        return m_records.count(part);
    }
    QString take()
    {
        const QMutexLocker locker(&m_lock);
        // The text is handed over and emptied in one step under the lock, so no record between
        // reading and clearing is lost and the next report starts from nothing.
        return std::exchange(m_records, QString());
    }

private:
    QMutex m_lock;
    QString m_records;
};

QString size(quint64 bytes)
{
    // The expected sizes are formatted with a fixed locale, so that the comparison with the log
    // does not depend on the language of the machine.
    return TLV_Common::CStringUtil::fileSizeToString(bytes, 2, false, QLocale::c());
}

} // namespace

STARTUP_SCENARIO(ShowGuiReport)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // The recording starts after the preparation, so its messages are not part of the first
    // report.
    CRecordingAppender log;
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    CDockManager* docks = Manager::getDockManager();
    ASSERT_TRUE(docks);
    // Starting without docks matters for the next check: any dock counted at the show event was
    // made by showGUI.
    ASSERT_TRUE(docks->getDockWidgets().isEmpty());

    // The default docks exist when the window appears.
    int docksWhenShown = -1;
    // The filter counts the docks at the moment of the show event, which a look after showGUI
    // returns could not tell. It returns false so that the window still handles the event itself;
    // the start value -1 would mean that no show event came.
    struct CShowWatcher : QObject
    {
        std::function<void()> onShow;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show && onShow)
                onShow();
            return false;
        }
    } watcher;
    watcher.onShow = [&] { docksWhenShown = docks->getDockWidgets().size(); };
    window->installEventFilter(&watcher);

    // A failing update does not keep the window hidden.
    CThrowingView throwing;
    Manager::getContextManager()->setViewContext(&throwing);
    // The spy is created after the failing view became the context, so an exception it records was
    // reported by the showGUI call.
    QSignalSpy reports(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    QTemporaryDir sysfs;
    // This is 512 * 1048576 = 536870912 bytes, half of the recommended 1 << 30 bytes, so a single
    // adapter of this size must lead to the memory warning.
    const quint64 small = quint64(512) << 20;
    // The adapters and the version have to be set before showGUI, which writes the report. Version
    // 3.1 is just below the required 3.2.
    manager->setGpuInfoRoot(writeAdapters(sysfs.path() + "/one", {{"0x10de", small}}));
    setOpenGLMajorVersion(3);
    setOpenGLMinorVersion(1);
    manager->showGUI();
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(docksWhenShown, 0);
    bool exceptionReported = false;
    for (const QList<QVariant>& report : reports)
        exceptionReported = exceptionReported || report.at(4).toString() == VT_Exception;
    EXPECT_TRUE(exceptionReported);
    // Later showGUI calls must not run into the failing view again, and the context must not keep
    // pointing to this local object.
    Manager::getContextManager()->setViewContext(nullptr);

    // The report lines written by the latest showGUI, with their sources.
    const auto report = [&] {
        // The records arrive from another thread. The version heading tells that the report has
        // begun, and the short pause leaves time for the lines after it before everything is
        // taken.
        EXPECT_TRUE(waitUntil([&] { return log.count(QStringLiteral("***** GL VERSION *****")) > 0; },
            TestSupport::WaitBoundMs));
        settle(200);
        return log.take();
    };
    const QString memoryWarning = QStringLiteral("Warning: Insufficient graphics memory. Available: %1, Recommended: %2")
                                      .arg(size(small), size(quint64(1) << 30));
    QString first = report();
    EXPECT_TRUE(first.contains(QStringLiteral("Required GL Version: 3.2\nCurrent GL Version: 3.1")));
    EXPECT_TRUE(first.contains(QStringLiteral("WARNING: GL Requirements were not met.")));
    EXPECT_TRUE(first.contains(memoryWarning)) << first.toStdString();
    // The same warning is searched once more with its source attached, so a failure shows whether
    // the text or the reporting method is wrong.
    EXPECT_TRUE(first.contains(memoryWarning + QStringLiteral(" [CVeltranoLifetimeManager::showGUI()]")));

    const QString twoAdapters = writeAdapters(sysfs.path() + "/two", {{"0x8086", small}, {"0x10de", small}});
    // The expected description comes from the same class and the same made-up tree, so the test
    // does not fix its wording. It must not be empty, or the search for the line would prove
    // little.
    const QString discrete = CGpuInfo(twoAdapters).getFirstAvailableGpuDeviceDescription(CGpuInfo::GPU_DISCRETE);
    ASSERT_FALSE(discrete.isEmpty());
    struct Case
    {
        int major, minor;
        QString root, vendor;
        bool unusedLine, memoryLine;
    };
    // The first row meets the requirement exactly. The others have a higher major but a lower
    // minor number, so 4.0 must pass against 3.2 although 0 is less than 2. The last two rows
    // differ only in the vendor string, which alone decides whether the unused adapter is
    // mentioned.
    const Case cases[] = {
        {3, 2, sysfs.path() + "/one", "Mesa", false, true},
        {4, 0, twoAdapters, "NVIDIA Corporation", false, false},
        {4, 0, twoAdapters, "Mesa", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vendor.toStdString() + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
        // Everything is set anew for each row, since showGUI is called repeatedly in one program
        // and the values of the row before would otherwise stay.
        manager->setGpuInfoRoot(c.root);
        manager->setRecordedOpenGLStrings(c.vendor, QStringLiteral("llvmpipe"));
        setOpenGLMajorVersion(c.major);
        setOpenGLMinorVersion(c.minor);
        manager->showGUI();
        const QString text = report();
        EXPECT_TRUE(text.contains(QStringLiteral("\n\nGL Requirements are met."))) << text.toStdString();
        // Presence and absence are checked with the same comparison, so a line that appears where
        // it should not fails as well.
        EXPECT_EQ(text.contains(QStringLiteral("Unused descrete graphic card. Available: %1, Used: %2 llvmpipe")
                                    .arg(discrete, c.vendor)),
                  c.unusedLine)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Warning: Insufficient graphics memory.")), c.memoryLine);
    }
    shutDown();
}

TEST(ShellEvents, ShowGuiBuildsTheDefaultLayoutAndReportsTheGraphics)
{
    PluginHome home;
    const auto result = home.run("ShowGuiReport");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(CustomNavigatorActions)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // Without this check a plug-in that failed to load would only show up as a wrong list of
    // actions.
    ASSERT_TRUE(manager->getCustomUiPlugin());
    QWidget* navigator = manager->getMainWindow()->getNavigatorView();
    ASSERT_TRUE(navigator);
    QStringList texts;
    for (QAction* action : navigator->actions())
        texts << action->text();
    // The whole list is compared, so the three standard node actions must be missing and not
    // merely be joined by the custom one.
    EXPECT_EQ(texts, QStringList{QStringLiteral("custom 0")});
    shutDown();
}

TEST(ShellEvents, ACustomUiPluginGivesTheNavigatorItsOwnActions)
{
    PluginHome home;
    // The plug-in has to lie in the home's folder before the program starts, and the variable has
    // to be set by then too, since the scenario looks at the result right after initPrepare.
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
    qputenv("VELTRANO_FIXTURE_VIEW_ACTIONS", "0");
    const auto result = home.run("CustomNavigatorActions");
    qunsetenv("VELTRANO_FIXTURE_VIEW_ACTIONS");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "EventSlotsTest.moc"
