// The lifetime manager's node, pen, zoom and job-node transformation slots
// against a simulated controller.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"

#include "QorSim/FrameLog.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/navigator/NewPenSectionDialog.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <mutex>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

namespace {

namespace K = TLV_Kovlink;

std::function<bool(QWidget*)> chooseSection(const QString& name)
{
    return [name](QWidget* widget) {
        auto* dialog = qobject_cast<CNewPenSectionDialog*>(widget);
        if (!dialog)
            return false;
        dialog->findChild<QComboBox*>()->setCurrentText(name);
        dialog->accept();
        return true;
    };
}

std::function<bool(QWidget*)> chooseFile(const QString& path)
{
    return [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(path);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        return true;
    };
}

class CZoomView : public QWidget, public IZoomHandler
{
    Q_OBJECT
    Q_INTERFACES(IZoomHandler)
public:
    void zoomIn() override { calls << QStringLiteral("in"); }
    void zoomOut() override { calls << QStringLiteral("out"); }
    void zoomToSelection() override { calls << QStringLiteral("selection"); }
    void zoomToAllObjects() override { calls << QStringLiteral("all"); }
    void zoomToPage() override { throw std::runtime_error("page"); }
    QStringList calls;
};

} // namespace

STARTUP_SCENARIO(NodeViewJobActions)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    for (const char* type : {"Job", "Transform2D", "Rectangle"})
        types.push_back(type);
    sim.commands.jobs->setJobNodeTypes(0, types);
    for (const char* pen : {"default", "p"}) {
        tree.add("usr.pens", pen, "VAR:SET");
        for (const char* section : {"a", "c"})
            tree.add(std::string("usr.pens.") + pen, section, "VAR:SET");
    }
    tree.add("usr.job.J0", "T", "JOB:Transform2D");
    for (const char* child : {"R0", "R1", "R2"})
        tree.add("usr.job.J0.T", child, "JOB:Rectangle");
    tree.add("usr.job.J0", "Plain", "JOB:Rectangle");
    tree.add("usr.vars", "Blob", "VAR:BIN", CSimValue::bin({1, 2, 3, 4}));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    CContextManager* contexts = Manager::getContextManager();
    list->add(sim.identifier());
    CAbstractSystemController* live = list->at(0);
    live->connectDevice(false);
    ASSERT_TRUE(waitUntil(
        [live] { return live->getConnectionState() == TLV_CAL::Connected && live->createNodeTreeIsFinished(); },
        30000));
    contexts->setControllerContext(live);
    const auto node = [live](const char* path) {
        CAbstractNode* found = live->getNode(QLatin1String(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    };
    const auto target = [manager](QObject* object) { manager->process_requestContextMenu(nullptr, object, QPoint()); };
    qRegisterMetaType<CAbstractSystemController*>();
    QSignalSpy created(manager, &Manager::createNodeOperationStarted);
    QStringList aborted;
    QObject context;
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &context,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                         TLV_Common::TMessageParameters parameters) {
                         QStringList line{identifier, caller};
                         for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                             line << it.key() + QLatin1Char('=') + it.value().toString();
                         aborted << line.join(QLatin1Char('|'));
                     },
                     Qt::DirectConnection);

    // Pen sections keep alphabetical order; an existing one is refused.
    for (const auto& [name, index] : {std::pair<const char*, int>{"b", 1}, {"z", 2}}) {
        SCOPED_TRACE(name);
        const int before = simulatorRequests(sim, "ND_New").size();
        created.clear();
        target(node("usr.pens.p"));
        TestSupport::ModalAnswer answer(chooseSection(QLatin1String(name)));
        manager->on_action_nodeCreatePenSection_triggered();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        ASSERT_EQ(created.count(), 1);
        EXPECT_EQ(created.first().at(0).value<CAbstractSystemController*>(), live);
        EXPECT_NE(created.first().at(1).toUInt(), 0u);
        EXPECT_EQ(created.first().at(2).toString(), QStringLiteral("usr.pens.p."));
        EXPECT_EQ(created.first().at(3).toString(), QLatin1String(name));
        EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_New").size() > before; }));
        const QString sent = simulatorRequests(sim, "ND_New").value(before);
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
        QCoreApplication::processEvents();
        EXPECT_EQ(simulatorRequests(sim, "ND_New").size(), before);
    }
    // Neither a section nor the pens node itself is a pen: no dialog opens.
    for (const char* notAPen : {"usr.pens.p.a", "usr.pens"}) {
        bool asked = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                dialog->reject();
            }
        });
        closer.start(10);
        target(node(notAPen));
        manager->on_action_nodeCreatePenSection_triggered();
        EXPECT_FALSE(asked) << notAPen;
    }

    // Copies: name, full name and value; a job node has no value to copy.
    QClipboard* clipboard = QApplication::clipboard();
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
        std::vector<uint8_t> written;
        const int64_t blobId = tree.idOf("usr.vars.Blob");
        sim.writes->setWriteObserver([&](int64_t id, const K::TAGOBJECT* value) {
            const auto* bin = K::tagCast<K::TOBJ_BIN>(value);
            if (id != blobId || !bin)
                return;
            std::lock_guard<std::mutex> guard(writesLock);
            written.clear();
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
            std::lock_guard<std::mutex> guard(writesLock);
            std::string seen;
            for (uint8_t b : written)
                seen += std::to_string(b) + " ";
            return seen + "| " + simulatorRequests(sim, "ND_Set").join(QLatin1Char(';')).toStdString();
        }();
        sim.writes->setWriteObserver(nullptr);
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
    target(node("usr.job.J0"));
    manager->on_action_zoomToPage_triggered();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    EXPECT_EQ(zoomView.calls, (QStringList{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("selection"),
                                           QStringLiteral("all")}));
    ASSERT_EQ(aborted.size(), 1);
    EXPECT_TRUE(aborted.first().contains(QStringLiteral("CVeltranoLifetimeManager::on_action_zoomToPage_triggered()")))
        << aborted.first().toStdString();
    contexts->setViewContext(nullptr);

    // Transformations: only significant values of an unambiguous request reach the controller.
    CAbstractNode* plain = node("usr.job.J0.Plain");
    CAbstractNode* viewed = node("usr.job.J0");
    const QList<CAbstractNode*> ambiguous{node("usr.job.J0.T.R0"), node("usr.job.J0.T.R1")};
    QUndoStack* undo = Manager::getUndoStack();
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
    EXPECT_EQ(deleted.first().at(2).value<HNodeObject>(), live->getSubNode_UsrJob()->getNodeHandle());
    EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_Del").size() > deletesBefore; }));
    const int pushed = undo->count();
    target(live->getRootNode());
    manager->on_action_nodeDelete_triggered();
    EXPECT_EQ(undo->count(), pushed + 1);
    EXPECT_EQ(deleted.count(), 1);

    undo->clear();
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

TEST(NodeViewJobActions, NodePenZoomAndTransformationSlots)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodeViewJobActions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "NodeViewJobActionsTest.moc"
