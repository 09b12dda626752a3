/*
 * Builds a running simulated controller around one node tree, puts it into the application's
 * controller list, connects it and takes it all down again. The results of operations come in as
 * signals that fill two sets of ids and a notification counter, and finished() waits on those, so
 * the signals are connected before a test can start its first operation. The frame queries read
 * the simulator's log instead, from a stored position onwards. A test can thus compare the
 * simulated tree, the mirrored nodes and the recorded frames of one command.
 */
#include "navigator/commands/support/CommandFixture.h"

#include "support/BridgeFixture.h"

#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QUndoStack>

namespace CommandTests {

using Manager = CVeltranoLifetimeManager;

// Every early return leaves m_ready false, and m_controller may then be null. Check ready() first:
// node() and disconnectAndReconnect() use the controller without a test.
CCommandFixture::CCommandFixture(const std::function<void(QorSim::CNodeTree&)>& prepareTree)
{
    // Written bytes are kept and every write is echoed, as a controller does.
    m_tree = std::make_shared<QorSim::CNodeTree>();
    m_tree->loadFixture();
    // Runs before the simulator starts, so the changes are already in the tree that is mirrored
    // first. Calling an empty function would throw, hence the test.
    if (prepareTree)
        prepareTree(*m_tree);
    m_sim.nodes = QorSim::installNodeTreeCommands(m_sim.simulator, m_tree);
    m_sim.writes->setValueStore(m_tree);
    m_sim.writes->setEchoNodeModified(true);
    m_editing = QorSim::installNodeEditingCommands(m_sim.simulator, m_sim.nodes);
    if (!m_sim.simulator.start())
        return;
    Manager::instance()->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    if (!list)
        return;
    list->add(m_sim.identifier());
    m_controller = list->indexOf(m_sim.identifier()) < 0 ? nullptr : list->at(list->indexOf(m_sim.identifier()));
    if (!m_controller)
        return;
    // With the controller as context, the connection ends when the controller is deleted. Each
    // finished id lands in exactly one set per signal.
    QObject::connect(m_controller, &TLV_CAL::CAbstractSystemController::operationFinished, m_controller,
                     [this](uint id, bool success) { (success ? m_succeeded : m_failed).insert(id); });
    m_ready = disconnectAndReconnect();
    // A notification of this node passes the controller's notifications in
    // order: once it arrived, the ones sent before it did too. It is known by
    // its name: a reconnect mirrors the tree again with new node objects.
    const QString barrier = QStringLiteral("usr.vars.Int32");
    m_ready = m_ready && node(barrier) != nullptr;
    QObject::connect(m_controller, &TLV_CAL::CAbstractSystemController::nodeModified, m_controller,
                     [this, barrier](TLV_CAL::CAbstractSystemController*, TLV_CAL::CVariableNode* modified) {
                         // Adds 1 for the barrier node and 0 for a null pointer or another node.
                         m_barriers += modified && modified->getFullName() == barrier;
                     });
}

CCommandFixture::~CCommandFixture()
{
    // The pointer is null after removeController() or an aborted construction; there is nothing to
    // disconnect then.
    if (m_controller && m_controller->getConnectionState() == TLV_CAL::Connected) {
        m_controller->disconnectDevice();
        TLV_CAL_Tests::waitUntil(
            [this] { return m_controller->getConnectionState() == TLV_CAL::Disconnected; }, 10000);
    }
    // The commands go before the controllers they name.
    if (QUndoStack* undo = stack())
        undo->clear();
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
}

QUndoStack* CCommandFixture::stack() const
{
    return Manager::getUndoStack();
}

QorSim::CNodeTree& CCommandFixture::tree()
{
    return *m_tree;
}

void CCommandFixture::removeController()
{
    if (m_controller->getConnectionState() == TLV_CAL::Connected) {
        m_controller->disconnectDevice();
        TLV_CAL_Tests::waitUntil(
            [this] { return m_controller->getConnectionState() == TLV_CAL::Disconnected; }, 10000);
    }
    Manager::getSystemControllerList()->remove(m_controller);
    // The destructor tests this pointer, and the removed controller no longer exists.
    m_controller = nullptr;
}

bool CCommandFixture::disconnectAndReconnect()
{
    // The first call, from the constructor, normally finds no connection and goes straight to
    // connecting.
    if (m_controller->getConnectionState() == TLV_CAL::Connected) {
        m_controller->disconnectDevice();
        if (!TLV_CAL_Tests::waitUntil(
                [this] { return m_controller->getConnectionState() == TLV_CAL::Disconnected; }, 10000))
            return false;
    }
    m_controller->connectDevice(false);
    // Connected alone is not enough, because node() needs the finished tree.
    return TLV_CAL_Tests::waitUntil(
        [this] {
            return m_controller->getConnectionState() == TLV_CAL::Connected
                && m_controller->createNodeTreeIsFinished();
        },
        20000);
}

TLV_CAL::CAbstractNode* CCommandFixture::node(const QString& path, int timeoutMs)
{
    TLV_CAL::CAbstractNode* found = nullptr;
    TLV_CAL_Tests::waitUntil(
        [&] {
            found = m_controller->getNode(path);
            return found != nullptr;
        },
        timeoutMs);
    // After a timeout the last lookup gave null, so the wait's own result is not needed.
    return found;
}

bool CCommandFixture::finished(quint32 operationId, int timeoutMs)
{
    if (operationId == 0)
        return false;
    TLV_CAL_Tests::waitUntil(
        [&] { return m_succeeded.contains(operationId) || m_failed.contains(operationId); }, timeoutMs);
    // Taken before the notification is sent. With 3 barriers counted so far it waits for 4; a
    // further one arriving meanwhile does no harm because of >=.
    const int expected = m_barriers + 1;
    m_sim.nodes->notifyModified("usr.vars.Int32");
    TLV_CAL_Tests::waitUntil([&] { return m_barriers >= expected; }, timeoutMs);
    // An operation that timed out is in neither set and so counts as failed.
    return m_succeeded.contains(operationId);
}

bool CCommandFixture::exists(const QString& path) const
{
    // Asks the simulated controller's tree, not the nodes mirrored in the application.
    return m_tree->exists(path.toStdString());
}

void CCommandFixture::mark()
{
    m_mark = m_sim.simulator.frames().size();
}

std::vector<QorSim::CRecordedFrame> CCommandFixture::framesSinceMark(const std::string& command)
{
    const std::vector<QorSim::CRecordedFrame> all = m_sim.simulator.frames().frames();
    std::vector<QorSim::CRecordedFrame> found;
    for (size_t i = m_mark; i < all.size(); ++i)
        if (all[i].command == command)
            found.push_back(all[i]);
    // The mark moves past frames of other commands too: asking for a second command right
    // afterwards finds nothing from the same stretch. It moves to the end of the copy, so frames
    // recorded since then are left for the next call.
    m_mark = all.size();
    return found;
}

QStringList CCommandFixture::pathsSinceMark(const std::string& command)
{
    QStringList paths;
    for (const QorSim::CRecordedFrame& frame : framesSinceMark(command))
        paths << textArgument(frame, 0);
    return paths;
}

QString textArgument(const QorSim::CRecordedFrame& frame, int argument)
{
    // Arguments count from 0 but start at child 1, so argument 0 reads child 1.
    const TLV_Kovlink::TAGOBJECT* tag = frame.child(argument + 1);
    if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
        return QString::fromStdString(name->text());
    if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
        return QString::fromStdString(text->text());
    return QString();
}

} // namespace CommandTests
