// The lifetime manager's node, pen, job, view-dock, zoom and job-node
// transformation slots against a simulated controller.
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/FileDialogChoice.h"
#include "support/FloatingPlacement.h"
#include "support/ManualContexts.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"

#include "QorSim/FrameLog.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/navigator/NewNodeDialog.h"
#include "Veltrano3/navigator/NewPenSectionDialog.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"
#include "Veltrano3/views/EditNodeProperties.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"
#include "TLV_Common/options/IntegerOption.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

namespace {

namespace K = TLV_Kovlink;

// Builds an answer for the section dialog. The returned function gives false for a widget of
// another type and true once it has picked the name and accepted. The name is captured by value,
// because the function runs later, inside the dialog's event loop, when the caller's temporary
// string may be gone.
std::function<bool(QWidget*)> chooseSection(const QString& name)
{
    return [name](QWidget* widget) {
        auto* dialog = qobject_cast<CNewPenSectionDialog*>(widget);
        if (!dialog)
            return false;
        // The combo box is looked up by type alone, so a second one in the dialog would make this
        // choice ambiguous.
        dialog->findChild<QComboBox*>()->setCurrentText(name);
        dialog->accept();
        return true;
    };
}

// A view that notes the zoom requests it receives as words in calls, in the order of arrival.
// Q_INTERFACES lets qobject_cast find IZoomHandler behind a plain QWidget pointer. Because the
// class with Q_OBJECT is defined in a .cpp file, the moc output has to be included at the end of
// it.
class CZoomView : public QWidget, public IZoomHandler
{
    Q_OBJECT
    Q_INTERFACES(IZoomHandler)
public:
    void zoomIn() override { calls << QStringLiteral("in"); }
    void zoomOut() override { calls << QStringLiteral("out"); }
    void zoomToSelection() override { calls << QStringLiteral("selection"); }
    void zoomToAllObjects() override { calls << QStringLiteral("all"); }
    // Throws instead of noting the call, so the scenario can check that the slot turns the
    // exception into a message and that "page" does not appear in calls.
    void zoomToPage() override { throw std::runtime_error("page"); }
    QStringList calls;
};

// A controller in whatever connection state the test sets.
class CStatedController : public TLV_CAL::CQorSystemController
{
public:
    // Hands the identifier to the base class and leaves the state as the base sets it. A test
    // changes the state afterwards through the setter brought into the public section below,
    // without making a connection.
    explicit CStatedController(const QString& identifier) : CQorSystemController(identifier) { }
    using CAbstractSystemController::setConnectionState;
};

// The connected context controller the slots act on. Its tree has pens, a job
// with an execution mode, a Transform2D job with three children and a BIN
// variable; the simulator answers job selections. The messages reported by
// the program are collected as "identifier|place|KEY=value...".
struct CLiveSetup
{
    // Fills the simulated tree before start() connects, so the nodes are there when the controller
    // reads it. The members are initialised before this body runs, which is why tree and sim can
    // be used here at once.
    CLiveSetup()
    {
        // The node types the controller's node factory knows.
        std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
        // Appended to the types the simulator already lists, not put in their place. The match is
        // exact: a later case asks for "rectangle" in lower case and gets no node, while
        // "Rectangle" works.
        for (const char* type : {"Job", "Transform2D", "Rectangle"})
            types.push_back(type);
        sim.commands.jobs->setJobNodeTypes(0, types);
        // Both pens get the sections "a" and "c". The gap between them lets a new "b" prove that
        // sections are put in alphabetical order instead of being appended.
        for (const char* pen : {"default", "p"}) {
            tree.add("usr.pens", pen, "VAR:SET");
            for (const char* section : {"a", "c"})
                tree.add(std::string("usr.pens.") + pen, section, "VAR:SET");
        }
        tree.add("usr.job.J0", "T", "JOB:Transform2D");
        // Two of these children, R0 and R1, are later rotated in one request while their
        // grandparent J0 is the viewed node, which is the ambiguous case.
        for (const char* child : {"R0", "R1", "R2"})
            tree.add("usr.job.J0.T", child, "JOB:Rectangle");
        tree.add("usr.job.J0", "Plain", "JOB:Rectangle");
        tree.add("usr.vars", "Blob", "VAR:BIN", CSimValue::bin({1, 2, 3, 4}));
        tree.add("usr.job.J0", "exec", "VAR:SELECT", CSimValue::string("skip"));
        // The entries are separated by carriage returns. The node starts at "skip", so choosing
        // "neutral" later is a real change of its value.
        tree.setSelectEntries("usr.job.J0.exec", "execute\rskip\rneutral");
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &context,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                                TLV_Common::TMessageParameters parameters) {
                             // The line starts with the identifier and the caller, then one
                             // KEY=value part for each parameter in the order the container yields
                             // them. The expected texts rely on that order, for example CAUSE,
                             // then OPERATION, then REMEDY.
                             QStringList line{identifier, caller};
                             for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                                 line << it.key() + QLatin1Char('=') + it.value().toString();
                             messages << line.join(QLatin1Char('|'));
                         },
                         Qt::DirectConnection);
    }

    // Starts the program's objects and connects the controller.
    void start()
    {
        // A failed ASSERT leaves only this function, not the scenario that called it. The
        // scenarios therefore check HasFatalFailure right after start() and return before they
        // touch a null controller.
        ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
        manager->initPrepare();
        setContextsByHand();
        contexts = Manager::getContextManager();
        TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
        list->add(sim.identifier());
        // Index 0 is the controller just added only because the list is empty before this call.
        live = list->at(0);
        ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(live));
        contexts->setControllerContext(live);
        // QSignalSpy can keep an argument only if its type is known to the meta-type system, so
        // the pointer type is registered here, before the scenarios create their spies.
        qRegisterMetaType<CAbstractSystemController*>();
    }

    // Looks the path up in the connected controller. A missing node is recorded as a failure that
    // names the path, but null is still returned and the scenario goes on. Needs start() to have
    // set live.
    CAbstractNode* node(const char* path) const
    {
        CAbstractNode* found = live->getNode(QLatin1String(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    }

    // As the context-menu dispatch does before an action runs.
    void target(QObject* object) const { manager->process_requestContextMenu(nullptr, object, QPoint()); }

    // Has to stay the first member: tree refers into it and selection is built from its parts, and
    // members are initialised in the order of their declaration.
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    QorSim::CJobSelection selection{sim.simulator, sim.nodes, sim.commands.jobs};
    Manager* manager = Manager::instance();
    // This pointer and live stay null until start() has run through, so scenarios copy them into
    // locals after the check for a fatal failure and not before.
    CContextManager* contexts = nullptr;
    CAbstractSystemController* live = nullptr;
    QStringList messages;
    // Receiver of the message connection, whose function writes to messages. Members are destroyed
    // in reverse order, so this object goes first and the connection ends while the list still
    // exists.
    QObject context;
};

// True when the call opened a modal dialog (which is then rejected).
bool asksSomething(const std::function<void()>& call)
{
    bool asked = false;
    QTimer closer;
    // The timer also fires inside the event loop of a modal dialog, which is how the dialog gets
    // closed while call() is still blocked. It keeps firing, so a second dialog after the first is
    // rejected too.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    // Started before the call, since a blocking dialog would otherwise keep it from ever being
    // reached. If nothing modal opens, call() simply returns and asked stays false.
    closer.start(10);
    call();
    return asked;
}

} // namespace

// Takes one running program through pen sections, clipboard, binary files, zoom, transformations
// and deletion. The order counts: deletion comes last because the earlier steps still need
// usr.job.J0 and the pen "p". The test at the end of the file runs the scenario by its name and
// judges it by the exit code.
STARTUP_SCENARIO(NodeViewJobActions)
{
    CLiveSetup setup;
    setup.start();
    if (::testing::Test::HasFatalFailure())
        return;
    TLV_CAL_Tests::CSimulatedController& sim = setup.sim;
    QorSim::CNodeTree& tree = setup.tree;
    Manager* manager = setup.manager;
    CContextManager* contexts = setup.contexts;
    CAbstractSystemController* live = setup.live;
    const auto node = [&setup](const char* path) { return setup.node(path); };
    const auto target = [&setup](QObject* object) { setup.target(object); };
    QSignalSpy created(manager, &Manager::createNodeOperationStarted);
    // Another name for the list of all collected messages, not just those about aborted
    // operations. It has to be cleared before a step whose messages are compared as a whole.
    QStringList& aborted = setup.messages;

    // Pen sections keep alphabetical order; an existing one is refused.
    for (const auto& [name, index] : {std::pair<const char*, int>{"b", 1}, {"z", 2}}) {
        // The index is the place among the sections the controller knows. With "a" and "c"
        // present, "b" belongs at 1 and "z" at 2. The second number is not 3, because this
        // scenario does not install the commands that create nodes, so the requested "b" does not
        // join the tree.
        SCOPED_TRACE(name);
        const int before = simulatorRequests(sim, "ND_New").size();
        created.clear();
        target(node("usr.pens.p"));
        TestSupport::ModalAnswer answer(chooseSection(QLatin1String(name)));
        manager->on_action_nodeCreatePenSection_triggered();
        // The slot lets go of the context-menu object when it is done, so target() has to be
        // called again before the next slot.
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        ASSERT_EQ(created.count(), 1);
        // The signal carries the controller, a nonzero number, the parent's path with its trailing
        // dot and the bare name. Path and name joined give the new node's full name, such as
        // usr.pens.p.b.
        EXPECT_EQ(created.first().at(0).value<CAbstractSystemController*>(), live);
        EXPECT_NE(created.first().at(1).toUInt(), 0u);
        EXPECT_EQ(created.first().at(2).toString(), QStringLiteral("usr.pens.p."));
        EXPECT_EQ(created.first().at(3).toString(), QLatin1String(name));
        EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_New").size() > before; }));
        // The count taken before the slot ran is also the index of the first new request: with 3
        // requests logged earlier, value(3) is the fourth. If the wait timed out, value() gives an
        // empty string and the checks below fail without reading past the end.
        const QString sent = simulatorRequests(sim, "ND_New").value(before);
        // The index is compared with whole words of the request, so a 1 that is merely part of a
        // longer word does not count.
        EXPECT_TRUE(sent.contains(QLatin1String(name)) && sent.contains(QStringLiteral("VAR:SET"))
                    && sent.split(QLatin1Char(' ')).contains(QString::number(index)))
            << sent.toStdString();
    }
    {
        const int before = simulatorRequests(sim, "ND_New").size();
        created.clear();
        aborted.clear();
        target(node("usr.pens.p"));
        TestSupport::ModalAnswer answer(chooseSection(QStringLiteral("a")));
        manager->on_action_nodeCreatePenSection_triggered();
        EXPECT_EQ(created.count(), 0);
        EXPECT_EQ(aborted, QStringList{QStringLiteral(
                               "VT_OperationAborted|CVeltranoLifetimeManager::on_action_nodeCreatePenSection_triggered()|"
                               "CAUSE=The pen \"p\" already has a section \"a\"!|OPERATION=Create pen section|"
                               "REMEDY=Try again and select another pen section")});
        // Gives a request that is still queued the chance to go out before the counts are
        // compared. Without this the check could pass merely because it came too early.
        QCoreApplication::processEvents();
        EXPECT_EQ(simulatorRequests(sim, "ND_New").size(), before);
    }
    // Neither a section nor the pens node itself is a pen: no dialog opens.
    for (const char* notAPen : {"usr.pens.p.a", "usr.pens"}) {
        target(node(notAPen));
        EXPECT_FALSE(asksSomething([&] { manager->on_action_nodeCreatePenSection_triggered(); })) << notAPen;
    }

    // Copies: name, full name and value; a job node has no value to copy.
    QClipboard* clipboard = QApplication::clipboard();
    // One row for each copy: the slot, the node and the text expected on the clipboard. An empty
    // text means that the clipboard must have changed but its content is not compared, as for the
    // value of Int32. The last row expects the text put there beforehand, which shows that nothing
    // was copied.
    const struct
    {
        void (Manager::*slot)();
        const char* node;
        QString expected;
    } copies[] = {
        {&Manager::on_action_nodeCopyNameToClipboard_triggered, "usr.job.J0", QStringLiteral("J0")},
        {&Manager::on_action_nodeCopyPathToClipboard_triggered, "usr.job.J0", QStringLiteral("usr.job.J0")},
        {&Manager::on_action_nodeCopyValueToClipboard_triggered, "usr.vars.Int32", QString()},
        {&Manager::on_action_nodeCopyValueToClipboard_triggered, "usr.job.J0", QStringLiteral("unchanged")},
    };
    for (const auto& c : copies) {
        // A known text is set before each row, so neither an earlier row's result nor foreign
        // clipboard content can make a check pass.
        clipboard->setText(QStringLiteral("unchanged"));
        target(node(c.node));
        (manager->*c.slot)();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        if (c.expected.isEmpty())
            EXPECT_NE(clipboard->text(), QStringLiteral("unchanged")) << c.node;
        else
            EXPECT_EQ(clipboard->text(), c.expected) << c.node;
    }

    // Binary values: saved unconverted, loaded in the controller's byte order.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.bin"));
    {
        target(node("usr.vars.Blob"));
        TestSupport::ModalAnswer answer(chooseFile(saved));
        manager->on_action_nodeSaveBinaryValueToFile_triggered();
    }
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(savedFile.readAll(), QByteArray("\x01\x02\x03\x04", 4));
    // A node that is no binary variable leaves an existing file as it was.
    {
        target(node("usr.vars.Int32"));
        TestSupport::ModalAnswer answer(chooseFile(saved));
        manager->on_action_nodeSaveBinaryValueToFile_triggered();
    }
    // Closed and opened again so that the next read starts at the beginning of the file and not at
    // the end the first read reached.
    savedFile.close();
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(savedFile.readAll(), QByteArray("\x01\x02\x03\x04", 4));
    {
        QFile input(folder.filePath(QStringLiteral("in.bin")));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(QByteArray("\x01\x02\x03\x04", 4));
        input.close();
        // The words as they reach the controller, high byte first: the swap for
        // its byte order makes the file's 01 02 03 04 the words 0x0102 0x0304
        // (without it they would arrive as 0x0201 0x0403).
        std::mutex writesLock;
        // Shared by the observer, the condition being polled and the failure text, so each of them
        // takes writesLock before touching it.
        std::vector<uint8_t> written;
        const int64_t blobId = tree.idOf("usr.vars.Blob");
        sim.writes->setWriteObserver([&](int64_t id, const K::TAGOBJECT* value) {
            const auto* bin = K::tagCast<K::TOBJ_BIN>(value);
            // Writes to other nodes and values that are not binary are ignored, so unrelated
            // traffic cannot overwrite the recorded bytes.
            if (id != blobId || !bin)
                return;
            std::lock_guard<std::mutex> guard(writesLock);
            // Starts afresh for each write, so written holds the bytes of the latest write and not
            // several in a row.
            written.clear();
            // Takes each word apart, high byte at even positions and low byte at odd ones. The
            // word 0x0102 gives 1 at i = 0 and 2 at i = 1; 0x0304 gives 3 and 4 at the next two.
            for (size_t i = 0; i < bin->byteCount(); ++i)
                written.push_back(uint8_t(i % 2 ? bin->data()[i / 2] & 0xff : bin->data()[i / 2] >> 8));
        });
        target(node("usr.vars.Blob"));
        {
            TestSupport::ModalAnswer answer(chooseFile(input.fileName()));
            manager->on_action_nodeLoadBinaryValueFromFile_triggered();
        }
        EXPECT_TRUE(waitUntil([&] {
            std::lock_guard<std::mutex> guard(writesLock);
            return written == std::vector<uint8_t>{1, 2, 3, 4};
        })) << [&] {
            // This text is built only when the expectation fails. It lists the bytes last seen and
            // the ND_Set requests, which tells a wrong byte order from a write that did not
            // arrive.
            std::lock_guard<std::mutex> guard(writesLock);
            std::string seen;
            for (uint8_t b : written)
                seen += std::to_string(b) + " ";
            return seen + "| " + simulatorRequests(sim, "ND_Set").join(QLatin1Char(';')).toStdString();
        }();
        // The observer refers to locals of this block, so it has to be removed before they go out
        // of scope.
        sim.writes->setWriteObserver(nullptr);
        // Choosing a file also moves the remembered path to that file's folder, with a slash at
        // the end.
        EXPECT_EQ(Manager::getEnvironment()->getRasterGraphicsPath(), folder.path() + QLatin1Char('/'));
    }

    // Zoom goes to the view context's handler; a throwing view is reported.
    CZoomView zoomView;
    contexts->setViewContext(&zoomView);
    manager->on_action_zoomIn_triggered();
    manager->on_action_zoomOut_triggered();
    manager->on_action_zoomToSelection_triggered();
    manager->on_action_zoomToAllObjects_triggered();
    aborted.clear();
    // A target is set although zooming needs no node, so that the next check shows the
    // context-menu object being released even when the view throws.
    target(node("usr.job.J0"));
    manager->on_action_zoomToPage_triggered();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    EXPECT_EQ(zoomView.calls, (QStringList{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("selection"),
                                           QStringLiteral("all")}));
    ASSERT_EQ(aborted.size(), 1);
    EXPECT_TRUE(aborted.first().contains(QStringLiteral("CVeltranoLifetimeManager::on_action_zoomToPage_triggered()")))
        << aborted.first().toStdString();
    // The view is a local object, so the context has to drop it before a later step or the
    // shutdown could reach it.
    contexts->setViewContext(nullptr);

    // Transformations: only significant values of an unambiguous request reach the controller.
    CAbstractNode* plain = node("usr.job.J0.Plain");
    CAbstractNode* viewed = node("usr.job.J0");
    const QList<CAbstractNode*> ambiguous{node("usr.job.J0.T.R0"), node("usr.job.J0.T.R1")};
    QUndoStack* undo = Manager::getUndoStack();
    // Each row has a request, whether a command is pushed and the message expected, empty for
    // none. Refusals can be silent: a rotation of 1e-7 and a scale with a zero factor report
    // nothing. A rotation of 0.001 passes, and so does a scale by 1 in both directions.
    // Translating the node that is itself the viewed one is cancelled with a message, as is a
    // rotation of only some children of T.
    const struct
    {
        const char* what;
        std::function<void()> request;
        bool pushed;
        QString message;
    } transforms[] = {
        {"tiny rotation", [&] { manager->process_performJobNodesRotate(viewed, {plain}, 1e-7f, QPointF()); }, false, {}},
        {"rotation", [&] { manager->process_performJobNodesRotate(viewed, {plain}, 0.001f, QPointF()); }, true, {}},
        {"zero scale", [&] { manager->process_performJobNodesScale(viewed, {plain}, QPointF(0, 2), QPointF()); }, false,
         {}},
        {"unit scale", [&] { manager->process_performJobNodesScale(viewed, {plain}, QPointF(1, 1), QPointF()); }, true,
         {}},
        {"slant", [&] { manager->process_performJobNodesSlant(viewed, {plain}, QPointF(0, 0.5), QPointF()); }, true, {}},
        {"translate", [&] { manager->process_performJobNodesTranslate(viewed, {plain}, QPointF(0, 3)); }, true, {}},
        {"viewed alone", [&] { manager->process_performJobNodesTranslate(plain, {plain}, QPointF(0, 3)); }, false,
         QStringLiteral("VT_NewTransformationCanceled|CVeltranoLifetimeManager::process_performJobNodesTranslate()|"
                        "NODENAME=usr.job.J0.Plain|TRANSFORMATION=translation")},
        {"ambiguous", [&] { manager->process_performJobNodesRotate(viewed, ambiguous, 5.0f, QPointF()); }, false,
         QStringLiteral("VT_AmbiguousTransformationCancelled|CVeltranoLifetimeManager::process_performJobNodesRotate()|"
                        "NODENAME=usr.job.J0.T.R0|PARENTNAME=usr.job.J0.T|TRANSFORMATION=rotation")},
    };
    for (const auto& c : transforms) {
        SCOPED_TRACE(c.what);
        const int commands = undo->count();
        const size_t sent = sim.commands.jobs->transforms().size();
        aborted.clear();
        c.request();
        EXPECT_EQ(undo->count(), commands + (c.pushed ? 1 : 0));
        // An accepted request reaches the simulator some time after the push, so it is waited for,
        // and the count must grow by exactly one. For a refused request the count is compared at
        // once.
        if (c.pushed)
            EXPECT_TRUE(waitUntil([&] { return sim.commands.jobs->transforms().size() == sent + 1; }));
        else
            EXPECT_EQ(sim.commands.jobs->transforms().size(), sent);
        EXPECT_EQ(aborted, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }

    // Deletion: the confirmed variant asks; the root of the tree has no parent to report.
    QSignalSpy deleted(manager, &Manager::deleteNodeOperationStarted);
    {
        TestSupport::ModalAnswer answer([](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            // The question is checked while the box is open, since the slot does not return before
            // a button is clicked.
            EXPECT_EQ(box->text(), QStringLiteral("Do you really want to delete the node usr.job.J0?"));
            box->button(QMessageBox::No)->click();
            return true;
        });
        target(node("usr.job.J0"));
        manager->on_action_nodeDeleteConfirmed_triggered();
    }
    EXPECT_EQ(deleted.count(), 0);
    const int deletesBefore = simulatorRequests(sim, "ND_Del").size();
    target(node("usr.job.J0"));
    manager->on_action_nodeDeleteJob_triggered();
    ASSERT_EQ(deleted.count(), 1);
    // The third argument is the handle of the deleted node's parent: for usr.job.J0 that is
    // usr.job.
    EXPECT_EQ(deleted.first().at(2).value<HNodeObject>(), live->getSubNode_UsrJob()->getNodeHandle());
    EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_Del").size() > deletesBefore; }));
    const int pushed = undo->count();
    target(live->getRootNode());
    manager->on_action_nodeDelete_triggered();
    // For the root a command is pushed, yet no signal follows: the undo count grows by one while
    // the signal count stays at the 1 left by the job's deletion.
    EXPECT_EQ(undo->count(), pushed + 1);
    EXPECT_EQ(deleted.count(), 1);

    // A pen's, a pen section's and a font's deletion cannot be undone: each asks first.
    struct Asked
    {
        // The section is listed before its own pen, so that looking up usr.pens.p.c does not
        // depend on what deleting usr.pens.p does.
        const char* path;
        void (Manager::*slot)();
    } asked[] = {{"usr.pens.p.c", &Manager::on_action_nodeDeletePenSection_triggered},
                 {"usr.pens.p", &Manager::on_action_nodeDeletePen_triggered}};
    for (const Asked& c : asked) {
        SCOPED_TRACE(c.path);
        // No comes first, because the node must still be there for the second round, in which Yes
        // deletes it.
        for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
            const int before = deleted.count();
            {
                TestSupport::ModalAnswer answer([&](QWidget* widget) {
                    auto* box = qobject_cast<QMessageBox*>(widget);
                    if (!box)
                        return false;
                    EXPECT_EQ(box->text(), QStringLiteral("Do you really want to delete the node %1?")
                                                   .arg(QLatin1String(c.path)));
                    box->button(button)->click();
                    return true;
                });
                target(node(c.path));
                (manager->*c.slot)();
                // Shows that the question was really asked. For Yes the signal count alone would
                // look the same if the slot had deleted without asking.
                EXPECT_TRUE(answer.wasAnswered());
            }
            // For the first path the count is 1 beforehand: No leaves it at 1 and Yes makes it 2.
            EXPECT_EQ(deleted.count(), before + (button == QMessageBox::Yes ? 1 : 0));
        }
    }

    // The stack is emptied before the manager is told that the main window goes, so no command is
    // left on it during the shutdown.
    undo->clear();
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

// Here the simulator also carries out node creation, so a requested node turns up in the
// controller's tree and can be waited for. Those commands are installed before start(), ahead of
// the connection. The later parts use usr.job.J0 as the job that is already selected, so the
// creation rows must not delete or deselect it.
STARTUP_SCENARIO(NodeCreationSelectionAndRequests)
{
    CLiveSetup setup;
    // New nodes are made and announced as a controller does.
    const auto editing = QorSim::installNodeEditingCommands(setup.sim.simulator, setup.sim.nodes);
    setup.start();
    if (::testing::Test::HasFatalFailure())
        return;
    Manager* manager = setup.manager;
    CContextManager* contexts = setup.contexts;
    CAbstractSystemController* live = setup.live;
    QUndoStack* undo = Manager::getUndoStack();
    QSignalSpy created(manager, &Manager::createNodeOperationStarted);
    // Neither of these two controllers is added to the controller list or connected. The first
    // keeps its initial state, the second is put into Connecting by hand.
    CStatedController disconnected(QStringLiteral("QOR#127.0.0.1:5"));
    CStatedController connecting(QStringLiteral("QOR#127.0.0.1:6"));
    connecting.setConnectionState(TLV_CAL::Connecting);
    // New nodes go first, so the index the simulator gets is visible.
    Manager::getOptions()->getJobCreationJobNodeInsertPosition()->setValue(0);
    // The new node request that follows 'before' requests: its names and integers.
    const auto sentNewNode = [&](int before) {
        EXPECT_TRUE(waitUntil([&] { return simulatorRequests(setup.sim, "ND_New").size() > before; }));
        // Split at the spaces, a request gives the full name, the type and the index, for example
        // usr.pens.q, VAR:SET and 0. After a timeout the result is a single empty string, so the
        // comparison fails cleanly.
        return simulatorRequests(setup.sim, "ND_New").value(before).split(QLatin1Char(' '));
    };
    const auto answerText = [](const QString& text) { return TestSupport::ModalAnswer::inputDialogText(text); };
    // Rejects whichever QDialog is open, without looking at its kind, and refuses only widgets
    // that are no dialogs.
    const auto cancel = [](QWidget* widget) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog)
            dialog->reject();
        return dialog != nullptr;
    };

    // ------------------------------------------------------- pens and jobs
    // The pen's controller is the action node's owner, else the context
    // controller; only a connected one is asked for a name.
    const auto penQuestion = [](const QString& name) {
        return [name](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (!dialog)
                return false;
            // Title, label and proposed name are checked before the text is replaced, as the
            // proposal could not be seen afterwards.
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create New Pen"));
            EXPECT_EQ(dialog->labelText(), QStringLiteral("Pen name:"));
            EXPECT_EQ(dialog->textValue(), QStringLiteral("New Pen"));
            dialog->setTextValue(name);
            dialog->accept();
            return true;
        };
    };
    // Captures the action pointer and the type text without copying what they point to. Both must
    // outlive the table below, which holds for the two local actions and for string literals.
    const auto createJob = [manager](QAction* action, const char* type) {
        return [manager, action, type] { manager->createJobNode(action, QLatin1String(type)); };
    };
    QAction disabledAction;
    disabledAction.setEnabled(false);
    QAction enabledAction;
    CAbstractNode* job = setup.node("usr.job.J0");
    // Each row names the controller context, the action node, the slot and the outcome. In the row
    // with the action node's owner the context is the disconnected controller, but J0 belongs to
    // the live one, so the pen "r" is still created there. A disabled action creates nothing,
    // whereas a null action does not stop createJobNode.
    const struct
    {
        const char* what;
        CAbstractSystemController* controllerContext;
        CAbstractNode* actionNode;
        std::function<void()> slot;
        std::function<bool(QWidget*)> answer; // none: nothing may be asked
        const char* path;                     // empty: nothing is created
        const char* name;
        const char* type;
        // False for rows that call createJobNode directly; the release of the context-menu object
        // is checked only for slots.
        bool isSlot = true;
    } creations[] = {
        {"pen of the context controller", live, nullptr, [manager] { manager->on_action_nodeCreatePen_triggered(); },
         penQuestion(QStringLiteral("q")), "usr.pens.", "q", "VAR:SET"},
        {"pen of the action node's owner", &disconnected, job,
         [manager] { manager->on_action_nodeCreatePen_triggered(); }, penQuestion(QStringLiteral("r")), "usr.pens.", "r",
         "VAR:SET"},
        {"pen, disconnected", &disconnected, nullptr, [manager] { manager->on_action_nodeCreatePen_triggered(); }, {},
         "", "", ""},
        {"pen, connecting", &connecting, nullptr, [manager] { manager->on_action_nodeCreatePen_triggered(); }, {}, "",
         "", ""},
        {"job, disconnected", &disconnected, nullptr, [manager] { manager->on_action_nodeCreateJob_triggered(); }, {},
         "", "", ""},
        {"job, name question cancelled", live, nullptr, [manager] { manager->on_action_nodeCreateJob_triggered(); },
         cancel, "", "", ""},
        {"job", live, nullptr, [manager] { manager->on_action_nodeCreateJob_triggered(); },
         answerText(QStringLiteral("Fresh")), "usr.job.", "Fresh", "JOB:Job"},
        {"job element, disabled action", live, job, createJob(&disabledAction, "Rectangle"), {}, "", "", "", false},
        {"job element", live, job, createJob(&enabledAction, "Rectangle"), {}, "usr.job.J0.", "Rectangle",
         "JOB:Rectangle", false},
        {"job element without action", live, job, createJob(nullptr, "Circle"), {}, "usr.job.J0.", "Circle", "JOB:Circle",
         false},
        {"job element of an unlisted type", live, job, createJob(&enabledAction, "rectangle"), {}, "", "", "", false},
    };
    for (const auto& c : creations) {
        SCOPED_TRACE(c.what);
        contexts->setControllerContext(c.controllerContext);
        // Job elements go below the context node.
        contexts->setNodeContext(c.actionNode);
        // The slots look at the context-menu object and the job elements at the node context, so
        // both are set to the same node, or to null, in every row.
        setup.target(c.actionNode);
        created.clear();
        const int commands = undo->count();
        const int before = simulatorRequests(setup.sim, "ND_New").size();
        // An empty function counts as false. Such rows run under asksSomething, which closes a
        // dialog that should not have opened, so the scenario fails there instead of blocking.
        if (c.answer) {
            TestSupport::ModalAnswer answer(c.answer);
            c.slot();
        } else {
            EXPECT_FALSE(asksSomething(c.slot));
        }
        if (c.isSlot) {
            EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        }
        // Tests the first character: an empty path marks a row that must leave no trace, neither
        // an undo command nor a signal.
        if (!*c.path) {
            EXPECT_EQ(undo->count(), commands);
            EXPECT_EQ(created.count(), 0);
            continue;
        }
        EXPECT_EQ(undo->count(), commands + 1);
        ASSERT_EQ(created.count(), 1);
        EXPECT_EQ(created.first().at(0).value<CAbstractSystemController*>(), live);
        EXPECT_NE(created.first().at(1).toUInt(), 0u);
        EXPECT_EQ(created.first().at(2).toString(), QLatin1String(c.path));
        EXPECT_EQ(created.first().at(3).toString(), QLatin1String(c.name));
        const QString path = QLatin1String(c.path) + QLatin1String(c.name);
        // The last word is the insert index, which is 0 in all rows because of the option set
        // above.
        EXPECT_EQ(sentNewNode(before), (QStringList{path, QLatin1String(c.type), QStringLiteral("0")}));
        // Waiting for the node itself lets the controller take in the announcement before the next
        // row starts.
        EXPECT_TRUE(waitUntil([&] { return live->getNode(path) != nullptr; })) << path.toStdString();
    }
    // The rows changed both contexts. The steps below start with the live controller and no
    // context node, and name their node through target().
    contexts->setControllerContext(live);
    contexts->setNodeContext(nullptr);

    // A node from the dialog: pushed without a signal; an incomplete answer creates nothing.
    const auto newNodeAnswer = [](const QString& subType) {
        return [subType](QWidget* widget) {
            auto* dialog = qobject_cast<CNewNodeDialog*>(widget);
            if (!dialog)
                return false;
            EXPECT_EQ(dialog->getParentNode()->getFullName(), QStringLiteral("usr.vars"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edt_Name"))->setText(QStringLiteral("Made"));
            // Set before the sub type, which is then looked up in the list as it stands after this
            // choice.
            dialog->findChild<QComboBox*>(QStringLiteral("cbo_TopType"))->setCurrentText(QStringLiteral("VAR"));
            auto* subTypes = dialog->findChild<QComboBox*>(QStringLiteral("cbo_SubType"));
            // Clearing the list yields an empty sub type, the incomplete answer. For a given text,
            // findText returns -1 if there is no such entry; nothing is then selected and the next
            // check fails.
            if (subType.isEmpty())
                subTypes->clear();
            else
                subTypes->setCurrentIndex(subTypes->findText(subType));
            EXPECT_EQ(subTypes->currentText(), subType);
            dialog->findChild<QSpinBox*>(QStringLiteral("spn_Index"))->setValue(0);
            dialog->accept();
            return true;
        };
    };
    for (const QString& subType : {QString(), QStringLiteral("INT32")}) {
        SCOPED_TRACE(subType.toStdString());
        created.clear();
        const int commands = undo->count();
        const int before = simulatorRequests(setup.sim, "ND_New").size();
        setup.target(setup.node("usr.vars"));
        {
            TestSupport::ModalAnswer answer(newNodeAnswer(subType));
            manager->on_action_nodeCreate_triggered();
        }
        EXPECT_EQ(created.count(), 0);
        // The incomplete answer leaves the count as it was, and INT32 raises it by one.
        EXPECT_EQ(undo->count(), commands + (subType.isEmpty() ? 0 : 1));
        if (!subType.isEmpty()) {
            EXPECT_EQ(sentNewNode(before),
                      (QStringList{QStringLiteral("usr.vars.Made"), QStringLiteral("VAR:INT32"), QStringLiteral("0")}));
        }
    }

    // --------------------------------------------------------- selection
    // A variable cannot be selected; the selected job is deselected, then selected again.
    setup.target(setup.node("usr.vars.Int32"));
    manager->on_action_nodeToggleSelection_triggered();
    EXPECT_EQ(live->getSelectedNode(), job);
    // The first round expects no selection and the second the job again. The cast gives the list a
    // single element type, which a bare nullptr next to a pointer would not.
    for (CAbstractNode* expected : {static_cast<CAbstractNode*>(nullptr), job}) {
        setup.target(job);
        manager->on_action_nodeToggleSelection_triggered();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        EXPECT_TRUE(waitUntil([&] { return live->getSelectedNode() == expected; }));
    }
    // One request deselected the job and one selected it again. A total of 2 therefore also shows
    // that toggling the variable sent none.
    EXPECT_EQ(simulatorRequests(setup.sim, "JobSelect").size(), 2);

    // ------------------------------------------ rename and edit requests
    // Only the active view starts editing; without one nothing is requested.
    QWidget view;
    for (const auto& [slot, signal] :
         {std::pair{&Manager::on_action_nodeRename_triggered, &Manager::renameNodeOperationRequested},
          std::pair{&Manager::on_action_nodeEditVariableValue_triggered,
                    &Manager::editVariableValueOperationRequested}}) {
        // One spy covers both rounds, so a count of 1 means that the round without a view emitted
        // nothing and the round with one emitted once.
        QSignalSpy requested(manager, signal);
        for (QWidget* active : {static_cast<QWidget*>(nullptr), &view}) {
            contexts->setViewContext(active);
            setup.target(job);
            (manager->*slot)();
            EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        }
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.first().at(0).value<QWidget*>(), &view);
        EXPECT_EQ(requested.first().at(1).value<CAbstractNode*>(), job);
    }
    contexts->setViewContext(nullptr);

    // ------------------------------------------------------ properties
    // The editor gets the node only when it is a variable, and frees itself when closed.
    for (CAbstractNode* target : {setup.node("usr.vars.Int32"), job}) {
        setup.target(target);
        manager->on_action_nodeEditProperties_triggered();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        // A QPointer turns null when its object is deleted, so the last check of this loop can
        // prove that the editor is gone.
        QList<QPointer<CEditNodeProperties>> editors;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<CEditNodeProperties*>(widget))
                editors << editor;
        // The slot does not return the editor, so it is searched among the top-level widgets.
        // Exactly one must be found; in the second round this also means that the first editor has
        // not survived.
        ASSERT_EQ(editors.size(), 1);
        EXPECT_TRUE(editors.first()->isVisible());
        EXPECT_EQ(editors.first()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(static_cast<CAbstractNode*>(editors.first()->getNode()), target == job ? nullptr : target);
        editors.first()->close();
        // Closing only schedules the deletion. Sending the deferred delete events here carries it
        // out without returning to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(editors.first().isNull());
    }

    // -------------------------------------------------- execution mode
    // The chosen entry's text goes into the action node's "exec"; the root
    // (level 0) and a call from no menu entry change nothing.
    std::mutex writesLock;
    std::vector<std::pair<int64_t, std::string>> writes;
    // Records every write with its node id, and an empty text for a value that is no string, so an
    // unexpected write cannot go unnoticed.
    setup.sim.writes->setWriteObserver([&](int64_t id, const TLV_Kovlink::TAGOBJECT* value) {
        const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(value);
        std::lock_guard<std::mutex> guard(writesLock);
        writes.emplace_back(id, text ? text->text() : std::string());
    });
    QAction entry(QStringLiteral("neutral"));
    QObject::connect(&entry, &QAction::triggered, manager, &Manager::on_exectionmode_changed);
    setup.target(live->getRootNode());
    entry.trigger();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    setup.target(job);
    // Called directly and not through the entry's signal, so there is no sender whose text could
    // be taken.
    manager->on_exectionmode_changed();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    setup.target(job);
    entry.trigger();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    const std::pair<int64_t, std::string> expected{setup.tree.idOf("usr.job.J0.exec"), "neutral"};
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> guard(writesLock);
        return !writes.empty();
    }));
    {
        std::lock_guard<std::mutex> guard(writesLock);
        // The whole list is compared. A single pair means that the calls for the root and without
        // an entry had written nothing by then.
        EXPECT_EQ(writes, (std::vector<std::pair<int64_t, std::string>>{expected}));
    }
    setup.sim.writes->setWriteObserver(nullptr);

    undo->clear();
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

// Opens docks through the view slots and keeps them open, because the part on numbering at the end
// looks at the numbers of all of them together. The recorder, form and editor parts also depend on
// openOne having cleared the events of the dock before.
STARTUP_SCENARIO(ViewDocks)
{
    CLiveSetup setup;
    setup.start();
    if (::testing::Test::HasFatalFailure())
        return;
    Manager* manager = setup.manager;
    CContextManager* contexts = setup.contexts;
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(docks, nullptr);
    CAbstractNode* job = setup.node("usr.job.J0");
    CAbstractNode* variable = setup.node("usr.vars.Int32");
    // Every new dock, and what its view went through while the slot ran.
    QList<QPointer<CExtendedDockWidget>> opened;
    QStringList viewEvents;
    QObject watcher;
    // Connected before a slot runs. The signal arrives while the slot is still working, so the
    // connections made here also see what the slot then does to the new view. The watcher ends
    // these connections when it goes out of scope.
    QObject::connect(docks, &CDockManager::dockWidgetCreated, &watcher, [&](QDockWidget* dock) {
        opened << qobject_cast<CExtendedDockWidget*>(dock);
        QWidget* view = CDockWidgetView::getViewOfDockWidget(dock);
        if (auto* uiView = qobject_cast<CUiFileContainerViewWidget*>(view)) {
            QObject::connect(uiView, &CUiFileContainerViewWidget::uiFileNameChanged, &watcher,
                             [&viewEvents] { viewEvents << QStringLiteral("file"); });
            QObject::connect(uiView, &CUiFileContainerViewWidget::viewedNodeChanged, &watcher,
                             [&viewEvents] { viewEvents << QStringLiteral("node"); });
        }
        if (auto* editor = qobject_cast<CVectorEditorViewWidget*>(view))
            QObject::connect(editor, &CVectorEditorViewWidget::viewLockStateChanged, &watcher, [&viewEvents, editor] {
                // Reads the editor's state at the moment of locking. A line with following=1 and
                // viewed=usr.job.J0 therefore proves that both were set before the lock, which a
                // check after the slot could not show.
                CAbstractNode* viewed = editor->getViewedNode();
                viewEvents << QStringLiteral("locked following=%1 mode=%2 viewed=%3")
                                  .arg(editor->isFollowingNodeContext())
                                  .arg(int(editor->getViewMode()))
                                  .arg(viewed ? viewed->getFullName() : QStringLiteral("-"));
            });
    });
    // Shown, as in the program, so that the docks open over its central area.
    manager->getMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager->getMainWindow()));
    // Starts with the docks that exist already, so a new dock may not take one of their numbers
    // either.
    QList<int> usedNumbers;
    for (QDockWidget* dock : docks->getDockWidgets())
        if (auto* extended = qobject_cast<CExtendedDockWidget*>(dock))
            usedNumbers << extended->getDockNumber();
    // Runs a slot that opens one dock and returns it, checked to be floating,
    // shown over the main window's central area and numbered apart from every
    // other dock.
    const auto openOne = [&](const std::function<void()>& slot) -> CExtendedDockWidget* {
        const int before = opened.size();
        viewEvents.clear();
        slot();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        EXPECT_EQ(opened.size(), before + 1);
        // Null is returned if the slot opened no dock, several docks or one of another class. The
        // callers that go on to use the dock assert on the result first.
        if (opened.size() != before + 1 || !opened.last())
            return nullptr;
        CExtendedDockWidget* dock = opened.last();
        EXPECT_TRUE(dock->isFloating());
        EXPECT_TRUE(dock->isVisible());
        EXPECT_TRUE(FloatingPlacement::overTheCentralArea(dock, manager->getMainWindow()));
        EXPECT_FALSE(usedNumbers.contains(dock->getDockNumber())) << dock->getDockNumber();
        usedNumbers << dock->getDockNumber();
        return dock;
    };
    // Connects the slot to the action and returns a function that triggers it, so the slot sees
    // the action as its sender. The action is held by reference and must outlive that function. A
    // second call for the same action and slot would make the slot run twice for each trigger.
    const auto entry = [manager](QAction& action, void (Manager::*slot)()) {
        QObject::connect(&action, &QAction::triggered, manager, slot);
        return [&action] { action.trigger(); };
    };

    // ------------------------------------------------- node properties
    // The device configuration is shown only for the entry that asks for it.
    QAction deviceEntry;
    deviceEntry.setData(QStringLiteral("showDeviceConfiguration"));
    QAction plainEntry;
    plainEntry.setData(QStringLiteral("showNodeProperties"));
    // The last row calls the slot without an entry and without a node. A dock still opens, but it
    // views nothing and shows no device configuration.
    const struct
    {
        const char* what;
        std::function<void()> slot;
        CAbstractNode* actionNode;
        bool deviceConfiguration;
    } properties[] = {
        {"configuration entry", entry(deviceEntry, &Manager::on_action_viewNodeProperties_triggered), variable, true},
        {"other entry", entry(plainEntry, &Manager::on_action_viewNodeProperties_triggered), variable, false},
        {"no node", [manager] { manager->on_action_viewNodeProperties_triggered(); }, nullptr, false},
    };
    for (const auto& c : properties) {
        SCOPED_TRACE(c.what);
        setup.target(c.actionNode);
        CExtendedDockWidget* dock = openOne(c.slot);
        ASSERT_NE(dock, nullptr);
        auto* view = qobject_cast<CNodePropertiesViewWidget*>(dock->getView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewedNode(), c.actionNode);
        EXPECT_EQ(view->isShowingDeviceConfiguration(), c.deviceConfiguration);
    }

    // --------------------------------------------------------- recorder
    {
        // Created before the slot runs so that its debug line is captured; the block ends the
        // capture afterwards.
        CapturedDebugOutput debug;
        setup.target(job);
        CExtendedDockWidget* dock = openOne([manager] { manager->on_action_viewTssRecorder_triggered(); });
        ASSERT_NE(dock, nullptr);
        EXPECT_TRUE(CapturedDebugOutput::lines().contains(QStringLiteral("on_action_viewTssRecorder_triggered")));
        // The recorder takes the node's controller and names no viewed node.
        auto* recorder = qobject_cast<CTssRecorderViewWidget*>(dock->getView());
        ASSERT_NE(recorder, nullptr);
        EXPECT_EQ(recorder->getViewedNode(), nullptr);
        EXPECT_EQ(recorder->viewedController(), job->getControllerContext());
        EXPECT_TRUE(recorder->isEnabled());
    }

    // ---------------------------------------------------------- UI file
    // Cancelling opens no dock; a chosen file is set before the node.
    {
        const int before = opened.size();
        setup.target(job);
        TestSupport::ModalAnswer answer([](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog)
                dialog->reject();
            return dialog != nullptr;
        });
        // Called directly, since openOne would report a failure when no new dock appears.
        manager->on_action_viewUiFileContainer_triggered();
        EXPECT_EQ(opened.size(), before);
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    }
    QTemporaryDir folder;
    const QString form = folder.filePath(QStringLiteral("panel.ui"));
    {
        // The block closes the file and so writes it out before the slot is asked to load it.
        QFile file(form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ui version=\"4.0\"><class>Panel</class><widget class=\"QWidget\" name=\"Panel\"/></ui>\n");
    }
    {
        setup.target(job);
        TestSupport::ModalAnswer answer(TestSupport::ModalAnswer::fileDialogPath(form));
        CExtendedDockWidget* dock = openOne([manager] { manager->on_action_viewUiFileContainer_triggered(); });
        ASSERT_NE(dock, nullptr);
        auto* view = qobject_cast<CUiFileContainerViewWidget*>(dock->getView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getUiFileName(), form);
        EXPECT_EQ(view->getViewedNode(), job);
        // Exactly one change of each kind, the file first: setting the node first would give the
        // reverse list.
        EXPECT_EQ(viewEvents, (QStringList{QStringLiteral("file"), QStringLiteral("node")}));
    }

    // ---------------------------------------------------- vector editor
    // From the menu: the editor's own mode, unlocked, not following. From a
    // show-in entry: following, the mode all editors share, the node, then locked.
    QAction* menuAction = manager->getMainWindow()->findChild<QAction*>(QStringLiteral("action_viewVectorEditor"));
    ASSERT_NE(menuAction, nullptr);
    QAction showInEntry;
    // The name is all that is set on this action, so it is what the slot has to tell it from the
    // menu action by.
    showInEntry.setObjectName(QStringLiteral("action_showInVectorEditorNewWindow"));
    const auto fromMenu = [menuAction] { menuAction->trigger(); };
    const auto fromShowIn = entry(showInEntry, &Manager::on_action_viewVectorEditor_triggered);
    // Two editors are opened in advance, because the rows below need a first one and at least one
    // other to give them different modes.
    for (int i = 0; i < 2; ++i) {
        setup.target(job);
        openOne(fromMenu);
    }
    const auto editors = [] {
        QList<CVectorEditorViewWidget*> found;
        for (QWidget* dock : Manager::getViewManager()->getViewsByClassName(QStringLiteral("CVectorEditorDockWidget")))
            if (auto* editor = qobject_cast<CVectorEditorViewWidget*>(CDockWidgetView::getViewOfDockWidget(dock)))
                found << editor;
        return found;
    };
    // The first existing editor gets the mode in first, and the rest get the one in others. From
    // the menu the new editor is in 2D whatever the others show. From a show-in entry it is in 3D
    // when all are in 3D, seen as mode=1, but with one in 3D and the rest in 2D it falls back to
    // 2D, seen as mode=0.
    const struct
    {
        const char* what;
        std::function<void()> slot;
        VectorEditorViewMode first, others;
        QStringList events;
        bool following;
        VectorEditorViewMode mode;
    } vectorEditors[] = {
        {"menu, modes differ", fromMenu, ViewMode2D, ViewMode3D, {}, false, ViewMode2D},
        {"menu, all in 3D", fromMenu, ViewMode3D, ViewMode3D, {}, false, ViewMode2D},
        {"show-in, all in 3D", fromShowIn, ViewMode3D, ViewMode3D,
         {QStringLiteral("locked following=1 mode=1 viewed=usr.job.J0")}, true, ViewMode3D},
        {"show-in, modes differ", fromShowIn, ViewMode3D, ViewMode2D,
         {QStringLiteral("locked following=1 mode=0 viewed=usr.job.J0")}, true, ViewMode2D},
    };
    for (const auto& c : vectorEditors) {
        SCOPED_TRACE(c.what);
        // Collected anew for each row, since the row before has added an editor whose mode must be
        // set as well.
        const QList<CVectorEditorViewWidget*> existing = editors();
        ASSERT_GE(existing.size(), 2);
        for (CVectorEditorViewWidget* editor : existing)
            editor->setViewMode(editor == existing.first() ? c.first : c.others);
        setup.target(job);
        CExtendedDockWidget* dock = openOne(c.slot);
        ASSERT_NE(dock, nullptr);
        auto* view = qobject_cast<CVectorEditorViewWidget*>(dock->getView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(viewEvents, c.events);
        // A lock is expected exactly in the rows that also expect the lock event.
        EXPECT_EQ(view->isViewLocked(), !c.events.isEmpty());
        EXPECT_EQ(view->isFollowingNodeContext(), c.following);
        EXPECT_EQ(view->getViewMode(), c.mode);
        EXPECT_EQ(view->getViewedNode(), job);
        EXPECT_EQ(view->viewedController(), job->getOwner());
    }

    // ------------------------------------------------------- numbering
    // A freed number is the lowest free one and goes to the next dock.
    std::sort(usedNumbers.begin(), usedNumbers.end());
    // Sorted, the numbers must run 1, 2, 3 and so on. This rules out gaps and duplicates at once
    // and shows that numbering starts at 1.
    for (int i = 0; i < usedNumbers.size(); ++i)
        EXPECT_EQ(usedNumbers.at(i), i + 1);
    CExtendedDockWidget* second = nullptr;
    // Docks deleted in the meantime have become null and are skipped.
    for (CExtendedDockWidget* dock : opened)
        if (dock && dock->getDockNumber() == 2)
            second = dock;
    ASSERT_NE(second, nullptr);
    docks->removeDockWidget(second);
    // Without this openOne would reject the reused number as already taken.
    usedNumbers.removeAll(2);
    setup.target(job);
    CExtendedDockWidget* reused = openOne([manager] { manager->on_action_viewTssRecorder_triggered(); });
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->getDockNumber(), 2);

    // ------------------------------------------------------------- zoom
    // The message view has no zoom: nothing happens and nothing is reported.
    setup.messages.clear();
    contexts->setViewContext(manager->getMainWindow()->getMessageDockWidget());
    manager->on_action_zoomIn_triggered();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    EXPECT_EQ(setup.messages, QStringList());
    contexts->setViewContext(nullptr);

    manager->process_mainWindowDestroying(manager->getMainWindow());
}

// Undo and redo of a controller's command are enabled only while the
// controller is connected; triggered while it is not, they leave the stack
// where it is. Connected again, they work again.
STARTUP_SCENARIO(UndoFollowsTheConnection)
{
    CLiveSetup setup;
    setup.start();
    if (::testing::Test::HasFatalFailure())
        return;
    Manager* manager = setup.manager;
    CAbstractSystemController* live = setup.live;
    QUndoStack* undo = Manager::getUndoStack();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(undo && window);
    QAction* undoAction = window->getUndoAction();
    QAction* redoAction = window->getRedoAction();
    manager->process_performJobNodesTranslate(setup.node("usr.job.J0"), {setup.node("usr.job.J0.Plain")},
                                              QPointF(0, 3));
    // A refused translation reports why, so the collected messages are printed if no command was
    // pushed.
    ASSERT_EQ(undo->count(), 1) << setup.messages.join('\n').toStdString();
    EXPECT_TRUE(undoAction->isEnabled());
    EXPECT_FALSE(redoAction->isEnabled());

    live->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return live->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_FALSE(undoAction->isEnabled());
    // Triggered although it is disabled. The index has to stay at 1, meaning that the command
    // still counts as done.
    undoAction->trigger();
    EXPECT_EQ(undo->index(), 1);
    EXPECT_FALSE(redoAction->isEnabled());

    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(live));
    // The command was kept on the stack while the controller was away, so it can be undone after
    // the reconnection.
    EXPECT_TRUE(undoAction->isEnabled());
    undoAction->trigger();
    // With the only command undone the index is 0, which leaves nothing to undo and one command to
    // redo.
    EXPECT_EQ(undo->index(), 0);
    EXPECT_TRUE(redoAction->isEnabled());
    // The second disconnection does for redo what the first did for undo: the index must stay at
    // 0.
    live->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return live->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_FALSE(redoAction->isEnabled());
    redoAction->trigger();
    EXPECT_EQ(undo->index(), 0);

    undo->clear();
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

TEST(NodeViewJobActions, UndoAndRedoNeedTheirControllerConnected)
{
    QTemporaryDir home;
    // The scenario is chosen by its name as text, so renaming one means changing the string here
    // too.
    const auto result = StartupScenario::run("UndoFollowsTheConnection", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(NodeViewJobActions, NodePenZoomAndTransformationSlots)
{
    // Each test makes its own temporary folder for the run, so files left by one scenario cannot
    // influence another.
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodeViewJobActions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(NodeViewJobActions, CreationSelectionEditRequestsAndExecutionMode)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodeCreationSelectionAndRequests", home.path());
    // A failed check inside the scenario shows up here as a nonzero exit code, and the output is
    // then the place to find which one it was.
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(NodeViewJobActions, ViewDocksOpenFloatingWithTheirTargets)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("ViewDocks", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "NodeViewJobActionsTest.moc"
