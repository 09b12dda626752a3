/*
 * Presents a list of system controllers as a two-column Qt tree model, with the controllers as top
 * rows and nav nodes for their devices, jobs, pens and fonts below. An index carries a node
 * handle, which is looked up in m_navNodeMap, and its row is the position in the parent's child
 * handle list. Controller signals reach the process_ handlers, which announce a row change to Qt,
 * alter the nav node tree and close the change. Meanwhile m_pending records what is open, so that
 * a handler catching an exception can close it and reset the model.
 */
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/DeviceNavNode.h"
#include "Veltrano3/navigator/FontNavNode.h"
#include "Veltrano3/navigator/JobsNavNode.h"
#include "Veltrano3/navigator/PenNavNode.h"
#include "Veltrano3/navigator/PenSectionNavNode.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QColor>
#include <QDebug>
#include <QPixmap>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

constexpr HController kInvalidController = HController(TLV_INVALID_HANDLE_VALUE);

// A null nav node, a nav node without a node and a node that is no job all give nullptr, so
// callers need a single test.
TLV_CAL::CAbstractJobNode* jobNodeOf(CAbstractNavNode* navNode)
{
    return navNode ? dynamic_cast<TLV_CAL::CAbstractJobNode*>(navNode->getNode()) : nullptr;
}

// A node's "exec" variable lives below it, so a node without children has
// none; the look-up by name is costly and every visible row asks several times
// per paint.
QString execOf(CAbstractNode* node)
{
    if (!node || !node->hasChildNodeHandles())
        return QString();
    // A missing variable, or one of another class, reads as an empty string, which callers treat
    // as no special mode. The value is lowered here because the comparisons use lower-case words:
    // "Skip" and "skip" count the same.
    auto* exec = qobject_cast<TLV_CAL::CVariableNode*>(node->findVariable(QStringLiteral("exec")));
    return exec ? exec->getValueAsString().toLower() : QString();
}

// Skipped (itself or an enclosing job), neutral or view only.
bool isGreyedJob(TLV_CAL::CAbstractJobNode* job)
{
    if (!job)
        return false;
    // The job's own mode counts with all three words, but an enclosing job passes on "skip" alone.
    // A job inside a skipped job is greyed, while a job inside a neutral one keeps its normal look
    // unless it has a mode of its own.
    const QString exec = execOf(job);
    if (exec == QLatin1String("skip") || exec == QLatin1String("neutral") || exec == QLatin1String("view only"))
        return true;
    // Only jobs execute: the sets above the outermost job carry no execution mode.
    for (CAbstractNode* ancestor = job->parentNode(); dynamic_cast<TLV_CAL::CAbstractJobNode*>(ancestor);
         ancestor = ancestor->parentNode())
        if (execOf(ancestor) == QLatin1String("skip"))
            return true;
    return false;
}

QString nodeTypeString(HController controller, HNodeObject node)
{
    if (controller == kInvalidController || node == kInvalidNavHandle)
        return QString();
    // The length is asked for first and the text fetched in a second call. An error from either
    // call gives an empty string, which matches none of the types that kindOfNewNode() compares
    // with.
    int length = 0;
    if (GetNodeTypeStringLen(controller, node, &length) != 0 || length < 0)
        return QString();
    // The extra byte holds the terminating zero: a length of 7, as for "VAR:SET", gives a buffer
    // of 8. The buffer starts zeroed, and fromUtf8() reads up to the first zero byte.
    QByteArray buffer(length + 1, '\0');
    if (GetNodeTypeString(controller, node, buffer.data(), buffer.size()) != 0)
        return QString();
    return QString::fromUtf8(buffer.constData());
}

// The number of levels in a dotted name: "a.b.c" has two dots and so depth 3, a name without dots
// has depth 1 and an empty one 0. kindOfNewNode() tells pens from the rows below them by this
// number.
int nodeNameDepth(const QString& name)
{
    return name.isEmpty() ? 0 : name.count(QLatin1Char('.')) + 1;
}

} // namespace

CNavigatorViewModel::CNavigatorViewModel(TLV_CAL::CSystemControllerList* controllerList, QObject* parent)
    : QAbstractItemModel(parent), m_controllerList(controllerList)
{
    qRegisterMetaType<CDeviceNavNode*>("CDeviceNavNode*");
    qRegisterMetaType<CFontNavNode*>("CFontNavNode*");
    qRegisterMetaType<CJobsNavNode*>("CJobsNavNode*");
    qRegisterMetaType<CPenNavNode*>("CPenNavNode*");
    qRegisterMetaType<CPenSectionNavNode*>("CPenSectionNavNode*");
    if (!m_controllerList)
        return;
    // Null entries in the list are skipped without leaving a gap, so a controller's row here can
    // be smaller than its place in the list. No row change is announced, as no view can be
    // attached while the model is still being constructed.
    for (int i = 0; i < m_controllerList->count(); ++i) {
        CAbstractSystemController* controller = m_controllerList->at(i);
        if (!controller)
            continue;
        auto* navNode = new CControllerNavNode(this, controller, kInvalidNavHandle);
        navNode->registerNavNode();
        m_controllerNavNodes.append(navNode);
    }
    createControllerListConnections();
}

CNavigatorViewModel::~CNavigatorViewModel()
{
    // The pointer is null once process_controllerListDestroying() has run, and that handler has
    // then already done the same clean-up.
    if (!m_controllerList)
        return;
    // The connections go first, so that no controller signal reaches a handler while the nav nodes
    // are being deleted.
    destroyConnections();
    destroyControllerNavNodes();
}

void CNavigatorViewModel::report(const char* place) const
{
    // Called from inside catch blocks, so the exception being handled is still current here. The
    // cast is needed because const methods such as data() and index() report too, while the
    // handler is given a non-const object.
    CVeltranoMessageHandler::instance()->appendException(const_cast<CNavigatorViewModel*>(this),
                                                         QString::fromLatin1(place));
}

void CNavigatorViewModel::setDraggedNode(CAbstractNode* node)
{
    // While this is set, flags() asks for each node whether it accepts a drop. The Disconnecting
    // case clears it when the dragged node belongs to the controller that is going away.
    m_draggedNode = node;
}

CAbstractNavNode* CNavigatorViewModel::getNavNode(HNodeObject handle)
{
    if (handle == kInvalidNavHandle)
        return nullptr;
    return m_navNodeMap.value(handle, nullptr);
}

QModelIndex CNavigatorViewModel::getControllerIndex(CAbstractSystemController* controller, int column) const
{
    if (!controller)
        return QModelIndex();
    // Controller rows sit in the same map as the other nav nodes, under the controller's
    // whole-life handle. The cast turns a handle that belongs to another kind of nav node into an
    // invalid index.
    const HNodeObject handle = HNodeObject(controller->getWholeLifeHandle());
    auto* navNode = qobject_cast<CControllerNavNode*>(m_navNodeMap.value(handle, nullptr));
    if (!navNode)
        return QModelIndex();
    const int row = m_controllerNavNodes.indexOf(navNode);
    if (row < 0)
        return QModelIndex();
    return createIndex(row, column, quintptr(quint32(handle)));
}

QModelIndex CNavigatorViewModel::getNavNodeIndex(CAbstractNavNode* navNode, int column)
{
    if (!navNode)
        return QModelIndex();
    const HNodeObject handle = navNode->getNodeHandle();
    if (handle == kInvalidNavHandle)
        return QModelIndex();
    // No parent handle marks a top row, whose position comes from m_controllerNavNodes and not
    // from a parent's child list.
    if (navNode->getParentNodeHandle() == kInvalidNavHandle)
        return getControllerIndex(navNode->getControllerContext(), column);
    CAbstractNavNode* parentNavNode = getNavNode(navNode->getParentNodeHandle());
    if (!parentNavNode)
        return QModelIndex();
    // The row is read from the child list at the time of the call. The handlers therefore work out
    // their indexes before they change a list, since the same nav node may give a different row
    // afterwards.
    const int row = parentNavNode->childNodeHandlesIndexOf(handle);
    if (row < 0)
        return QModelIndex();
    return createIndex(row, column, quintptr(quint32(handle)));
}

// An index holds the handle as an unsigned 32-bit number, not a pointer to the nav node. An index
// that outlives its nav node thus finds nothing in the map and is answered as empty, where a
// stored pointer would dangle. Each createIndex() call in this model has to pack the handle
// through quint32 in the same way, or this reading would not match it.
static HNodeObject navHandleOf(const QModelIndex& index)
{
    return HNodeObject(quint32(index.internalId()));
}

QModelIndex CNavigatorViewModel::index(int row, int column, const QModelIndex& parent) const
{
    // Views call this from their event handling, and Qt does not support exceptions that pass
    // through its event loop. The catch below therefore reports the exception and answers with an
    // invalid index; the other reading methods follow the same pattern with their own empty value.
    try {
        if (row < 0 || column < 0 || column > columnCount(parent) - 1)
            return QModelIndex();
        if (!parent.isValid()) {
            if (row >= m_controllerNavNodes.size() || !m_controllerNavNodes.at(row))
                return QModelIndex();
            CAbstractSystemController* controller = m_controllerNavNodes.at(row)->getControllerContext();
            if (!controller)
                return QModelIndex();
            return createIndex(row, column, quintptr(quint32(controller->getWholeLifeHandle())));
        }
        if (row > rowCount(parent) - 1 || !hasIndex(row, column, parent))
            return QModelIndex();
        CAbstractNavNode* parentNavNode = m_navNodeMap.value(navHandleOf(parent), nullptr);
        if (!parentNavNode)
            return QModelIndex();
        const HNodeObject child = parentNavNode->childNodeHandlesAt(row);
        if (child == kInvalidNavHandle)
            return QModelIndex();
        // The parent's list can name a child that has no nav node in the map. The controller is
        // then asked for the node if it does not know it yet, and the result is not used here: the
        // index needs the handle alone, so it is returned either way.
        if (!m_navNodeMap.contains(child)) {
            CAbstractSystemController* controller = parentNavNode->getControllerContext();
            if (controller && !controller->nodeExists(child))
                controller->getNode(child);
        }
        return createIndex(row, column, quintptr(quint32(child)));
    } catch (...) {
        report("CNavigatorViewModel::index()");
        return QModelIndex();
    }
}

QModelIndex CNavigatorViewModel::parent(const QModelIndex& index) const
{
    try {
        if (!index.isValid())
            return QModelIndex();
        CAbstractNavNode* navNode = m_navNodeMap.value(navHandleOf(index), nullptr);
        if (!navNode || navNode->getParentNodeHandle() == kInvalidNavHandle)
            return QModelIndex();
        CAbstractNavNode* parentNavNode = m_navNodeMap.value(navNode->getParentNodeHandle(), nullptr);
        if (!parentNavNode)
            return QModelIndex();
        // The parent index is made in column 0 whatever the child's column, because rows hang
        // below the first column only. The cast is there because getNavNodeIndex() is not a const
        // method.
        return const_cast<CNavigatorViewModel*>(this)->getNavNodeIndex(parentNavNode, 0);
    } catch (...) {
        report("CNavigatorViewModel::parent()");
        return QModelIndex();
    }
}

int CNavigatorViewModel::rowCount(const QModelIndex& parent) const
{
    try {
        if (!parent.isValid())
            return m_controllerNavNodes.size();
        // By Qt's convention children belong to column 0; without this test the state column would
        // appear to have the same subtree a second time.
        if (parent.column() > 0)
            return 0;
        CAbstractNavNode* navNode = m_navNodeMap.value(navHandleOf(parent), nullptr);
        return navNode ? navNode->childNodeHandlesCount() : 0;
    } catch (...) {
        report("CNavigatorViewModel::rowCount()");
        return 0;
    }
}

int CNavigatorViewModel::columnCount(const QModelIndex&) const
{
    // The second column has a header and an index for each row, but data() returns nothing for it.
    return 2;
}

bool CNavigatorViewModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    CAbstractNavNode* navNode = m_navNodeMap.value(navHandleOf(parent), nullptr);
    if (!navNode)
        return rowCount(parent) > 0;
    // A node marked for deletion loses its expand arrow at once, even while its child rows are
    // still in the tree and counted by rowCount().
    CAbstractNode* node = navNode->getNode();
    if (node && node->willBeDeleted())
        return false;
    // Agrees with rowCount, also for the controller row while it connects.
    return parent.column() == 0 && navNode->childNodeHandlesCount() > 0;
}

QVariant CNavigatorViewModel::data(const QModelIndex& index, int role) const
{
    try {
        if (!index.isValid() || index.column() != 0)
            return QVariant();
        CAbstractNavNode* navNode = m_navNodeMap.value(navHandleOf(index), nullptr);
        if (!navNode)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return getDisplayName(navNode);
        case Qt::DecorationRole: {
            const QIcon icon = navNode->getIcon();
            // The greyed look is baked into the pixmap, because a view picks the icon mode from
            // the item's state and would draw an enabled item in the normal mode. The 16 by 16
            // size is an upper limit: actualSize() returns a smaller size when the icon has
            // nothing that large.
            if (isGreyedJob(jobNodeOf(navNode))) {
                const QSize size = icon.actualSize(QSize(16, 16), QIcon::Disabled, QIcon::Off);
                return icon.pixmap(size, QIcon::Disabled, QIcon::Off);
            }
            return icon;
        }
        // An editor opens with the plain name. The display text may carry additions such as "
        // (skipped)" or " *", which would otherwise end up in the new name.
        case Qt::EditRole:
            return navNode->getName();
        case Qt::ToolTipRole:
            return getToolTip(navNode);
        case Qt::FontRole:
            return getFont(navNode);
        case Qt::ForegroundRole: {
            TLV_CAL::CAbstractJobNode* job = jobNodeOf(navNode);
            // A job that is about to be deleted gets grey text but keeps its coloured icon, since
            // the decoration above looks only at the execution mode. An empty QVariant leaves the
            // colour to the view.
            if (job && (isGreyedJob(job) || job->willBeDeleted()))
                return QColor(Qt::gray);
            return QVariant();
        }
        default:
            return QVariant();
        }
    } catch (...) {
        report("CNavigatorViewModel::data()");
        return QVariant();
    }
}

QVariant CNavigatorViewModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Resource");
    if (section == 1)
        return tr("State");
    return QVariant();
}

Qt::ItemFlags CNavigatorViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    // The state column keeps the base flags, so renaming and dropping are offered in the first
    // column alone.
    if (index.column() == 1)
        return result;
    try {
        CAbstractNavNode* navNode = m_navNodeMap.value(navHandleOf(index), nullptr);
        CAbstractNode* node = navNode ? navNode->getNode() : nullptr;
        // The node is asked about renaming and drops only when its init state is 1. Otherwise, or
        // when the row has no node, the row stays selectable but can neither be edited nor take a
        // drop.
        if (!node || node->getInitState() != 1)
            return result;
        if (node->canBeRenamed())
            result |= Qt::ItemIsEditable;
        if (m_draggedNode && acceptsDraggedNode(node))
            result |= Qt::ItemIsDropEnabled;
    } catch (...) {
        report("CNavigatorViewModel::flags()");
    }
    return result;
}

QString CNavigatorViewModel::getDisplayName(CAbstractNavNode* navNode) const
{
    QString text;
    if (!navNode)
        return text;
    try {
        text = navNode->getName();
        if (TLV_CAL::CAbstractJobNode* job = jobNodeOf(navNode)) {
            // Only the job's own mode is spelled out. A job inside a skipped one is greyed by
            // isGreyedJob() but gets no " (skipped)", so the text shows where the mode was set.
            const QString exec = execOf(job);
            if (exec == QLatin1String("skip"))
                text += QStringLiteral(" (skipped)");
            else if (exec == QLatin1String("neutral"))
                text += QStringLiteral(" (neutral)");
            else if (exec == QLatin1String("view only"))
                text += QStringLiteral(" (view only)");
            // The star depends on CJobNode, so other job nodes never show it. It comes last: a
            // modified, skipped job named "A" reads "A (skipped) *".
            auto* jobNode = dynamic_cast<TLV_CAL::CJobNode*>(job);
            if (jobNode && jobNode->isModified())
                text += QStringLiteral(" *");
        }
    } catch (...) {
        // The text gathered before the exception is still returned, so a row whose mode cannot be
        // read keeps its name.
        report("CNavigatorViewModel::getDisplayName()");
    }
    return text;
}

QFont CNavigatorViewModel::getFont(CAbstractNavNode* navNode) const
{
    QFont font;
    if (!navNode)
        return font;
    try {
        if (qobject_cast<CControllerNavNode*>(navNode)) {
            font.setWeight(75);
        } else if (CAbstractSystemController* controller = navNode->getControllerContext()) {
            // Each controller has a selected node of its own, so with several controllers
            // connected more than one row can be in heavy type at once, besides the controller
            // rows themselves.
            CAbstractNode* selected = controller->getSelectedNode();
            if (selected && selected == navNode->getNode())
                font.setWeight(75);
        }
    } catch (...) {
        report("CNavigatorViewModel::getFont()");
    }
    return font;
}

// ---------------------------------------------------------------- connections

void CNavigatorViewModel::createControllerListConnections()
{
    const Qt::ConnectionType t = CContextManager::getConnectionType(this);
    using List = TLV_CAL::CSystemControllerList;
    // Added and removing use Qt's default connection type, which is a direct call when sender and
    // model live in the same thread. The removal handler still calls methods of the controller, so
    // it has to run while that object exists.
    connect(m_controllerList, &List::systemControllerAdded, this, &CNavigatorViewModel::process_systemControllerAdded);
    connect(m_controllerList, &List::systemControllerRemoving, this,
            &CNavigatorViewModel::process_systemControllerRemoving);
    connect(m_controllerList, &List::systemControllerMoved, this, &CNavigatorViewModel::process_systemControllerMoved,
            t);
    connect(m_controllerList, &List::destroying, this, &CNavigatorViewModel::process_controllerListDestroying, t);
    // This covers the controllers already in the list. One that joins later is connected by
    // process_systemControllerAdded().
    for (int i = 0; i < m_controllerList->count(); ++i) {
        if (CAbstractSystemController* controller = m_controllerList->at(i))
            createControllerConnections(controller);
    }
}

void CNavigatorViewModel::createControllerConnections(CAbstractSystemController* c)
{
    // Meant to run once for a controller: a second call would connect the handlers twice, and one
    // signal would then be handled two times. The added handler keeps to this by leaving out
    // controllers that already have a nav node.
    const Qt::ConnectionType t = CContextManager::getConnectionType(this);
    using C = CAbstractSystemController;
    using M = CNavigatorViewModel;
    connect(c, &C::connectionStateChanged, this, &M::process_systemControllerConnectionStateChanged, t);
    connect(c, &C::controllerNameChanged, this, &M::process_systemControllerRenamed, t);
    connect(c, &C::deviceCreated, this, &M::process_deviceCreated, t);
    connect(c, &C::deviceDeleted, this, &M::process_deviceDeleted, t);
    connect(c, &C::nodeCreated, this, &M::process_nodeCreated, t);
    connect(c, &C::nodeDeleting, this, &M::process_nodeDeleting, t);
    connect(c, &C::nodeMoved, this, &M::process_nodeMoved, t);
    connect(c, &C::nodeRenamed, this, &M::process_nodeRenamed, t);
    connect(c, &C::selectedNodeChanged, this, &M::selectedNodeChanged);
    connect(c, &C::jobModifiedStateChanged, this, &M::jobModifiedStateChanged);
    connect(c, &C::execStateChanged, this, &M::execStateChanged);
    connect(c, &C::deviceActivationStateChanged, this, &M::deviceActivationStateChanged);
    connect(c, &C::deviceErrorStateChanged, this, &M::deviceErrorStateChanged);
    connect(c, &C::deviceManagedStateChanged, this, &M::deviceManagedStateChanged);
    // The controller's plcStateChanged is connected twice, here to the model's member of the same
    // name and next to process_plcStateChanged(), which refreshes the row of the selected node. Qt
    // calls directly connected receivers in the order of their connection.
    connect(c, &C::plcStateChanged, this, &M::plcStateChanged);
    connect(c, &C::plcStateChanged, this, &M::process_plcStateChanged);
    connect(c, &C::reqestedNodeNameChanged, this, &M::reqestedNodeNameChanged);
    connect(c, &C::newSubtreeLoaded, this, &M::newSubtreeLoaded);
}

void CNavigatorViewModel::destroyConnections()
{
    if (!m_controllerList)
        return;
    // Called with a receiver alone, disconnect() drops all connections from that sender to this
    // model, so this needs no change when a signal is added to the connecting methods.
    m_controllerList->disconnect(this);
    for (int i = 0; i < m_controllerList->count(); ++i) {
        if (CAbstractSystemController* controller = m_controllerList->at(i))
            controller->disconnect(this);
    }
}

void CNavigatorViewModel::deleteControllerNavNode(CControllerNavNode* navNode)
{
    // Nav nodes of a gone controller must not stay in the map.
    navNode->destroyChildNodes();
    // The row leaves the list and the map before the object is deleted, so that neither index()
    // nor a look-up by handle can return a deleted nav node. Callers must not use the pointer
    // after this.
    m_controllerNavNodes.removeAll(navNode);
    navNode->unregisterNavNode();
    delete navNode;
}

void CNavigatorViewModel::destroyControllerNavNodes()
{
    if (!m_controllerList)
        return;
    for (int i = 0; i < m_controllerList->count(); ++i) {
        if (CControllerNavNode* navNode = controllerNavNode(m_controllerList->at(i)))
            deleteControllerNavNode(navNode);
    }
}

CControllerNavNode* CNavigatorViewModel::controllerNavNode(CAbstractSystemController* controller) const
{
    if (!controller)
        return nullptr;
    return qobject_cast<CControllerNavNode*>(
            m_navNodeMap.value(HNodeObject(controller->getWholeLifeHandle()), nullptr));
}

int CNavigatorViewModel::controllerRow(CAbstractSystemController* controller) const
{
    // An unknown or null controller gives a null nav node, which is not in the list, so the result
    // is -1. refreshControllerRow() relies on that and does not touch the controller before it has
    // tested the row.
    return m_controllerNavNodes.indexOf(controllerNavNode(controller));
}

void CNavigatorViewModel::refreshControllerRow(CAbstractSystemController* controller)
{
    const int row = controllerRow(controller);
    if (row < 0)
        return;
    const quintptr id = quintptr(quint32(controller->getWholeLifeHandle()));
    // An empty role list tells the views that any role may have changed, in both columns of the
    // row.
    emit dataChanged(createIndex(row, 0, id), createIndex(row, 1, id), {});
}

// Handlers set m_pending after a begin call and clear it just before the matching end call, so
// their catch blocks can call this without knowing how far they came. With nothing pending there
// is no end call to make up for, and the views are not reset.
void CNavigatorViewModel::closePendingChange()
{
    const PendingChange pending = m_pending;
    // Cleared before the end call below, so that the same change cannot be closed a second time if
    // a receiver of that call leads back here.
    m_pending = PendingChange::None;
    if (pending == PendingChange::None)
        return;
    // The tree may be half changed: close the change, then make the views read
    // everything again.
    if (pending == PendingChange::Insert)
        endInsertRows();
    else if (pending == PendingChange::Remove)
        endRemoveRows();
    else
        endMoveRows();
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------- controller list

void CNavigatorViewModel::process_systemControllerAdded(CAbstractSystemController* pController)
{
    try {
        // A controller that already has a row, for example from the constructor, is ignored; a
        // second row with the same handle could not be told apart in the map.
        if (!pController || m_navNodeMap.contains(HNodeObject(pController->getWholeLifeHandle())))
            return;
        const int n = m_controllerNavNodes.size();
        beginInsertRows(QModelIndex(), n, n);
        m_pending = PendingChange::Insert;
        auto* navNode = new CControllerNavNode(this, pController, kInvalidNavHandle);
        navNode->registerNavNode();
        m_controllerNavNodes.append(navNode);
        createControllerConnections(pController);
        // Cleared before endInsertRows(): if a receiver of that call throws, the catch must not
        // end the same insertion again.
        m_pending = PendingChange::None;
        endInsertRows();
        // Passed on after the insertion is closed, so that receivers can already ask for the new
        // controller's index.
        emit systemControllerAdded(pController);
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_systemControllerAdded()");
    }
}

void CNavigatorViewModel::process_systemControllerRemoving(CAbstractSystemController* pController)
{
    try {
        CControllerNavNode* navNode = controllerNavNode(pController);
        if (!navNode)
            return;
        const int row = m_controllerNavNodes.indexOf(navNode);
        if (row < 0)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_pending = PendingChange::Remove;
        // Disconnecting comes before the deletion, so that signals the controller sends from now
        // on find no handler working on a row that is going away.
        pController->disconnect(this);
        deleteControllerNavNode(navNode);
        m_pending = PendingChange::None;
        endRemoveRows();
        // By now the row is gone, and getControllerIndex() returns an invalid index for this
        // controller. Receivers can use the pointer but not look up its row.
        emit systemControllerRemoving(pController);
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_systemControllerRemoving()");
    }
}

void CNavigatorViewModel::process_systemControllerMoved(CAbstractSystemController* pController, int fromIndex,
                                                        int toIndex)
{
    try {
        if (!controllerNavNode(pController) || fromIndex < 0 || toIndex < 0 || fromIndex == toIndex
            || fromIndex >= m_controllerNavNodes.size() || toIndex >= m_controllerNavNodes.size())
            return;
        // Qt counts the destination before the row is taken out, while the list's move() takes the
        // final position. Moving row 0 to position 2 is announced as destination 3, that is, in
        // front of old row 3; moving row 2 to position 0 is announced as 0.
        const int destination = fromIndex < toIndex ? toIndex + 1 : toIndex;
        if (!beginMoveRows(QModelIndex(), fromIndex, fromIndex, QModelIndex(), destination))
            return;
        m_pending = PendingChange::Move;
        m_controllerNavNodes.move(fromIndex, toIndex);
        m_pending = PendingChange::None;
        endMoveRows();
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_systemControllerMoved()");
    }
}

void CNavigatorViewModel::process_systemControllerConnectionStateChanged(
        CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
        TLV_CAL::SystemControllerConnectionState oldState)
{
    try {
        CControllerNavNode* navNode = controllerNavNode(sender);
        if (!navNode)
            return;
        refreshControllerRow(sender);
        // Taken before any rows change; it is the parent for the insertion and the removal below.
        // The controller's own row does not move in either case, so the index stays right.
        const QModelIndex p = getControllerIndex(sender, 0);
        switch (newState) {
        case TLV_CAL::Connecting:
            // Announced only at Connected: an attempt may end without rows.
            break;
        case TLV_CAL::Connected: {
            // The qualified call reads the base class's count and bypasses any override in
            // CControllerNavNode. Containers that are still there keep a second set from being
            // created.
            if (navNode->CAbstractNavNode::childNodeHandlesCount() > 0)
                break;
            // Qt wants the row range before the rows exist, so the count is asked for up front and
            // has to equal what createChildNodes() then adds. A count of 3 announces rows 0 to 2;
            // with 0 nothing is announced, as a range ending at -1 is not valid.
            const int count = navNode->containerCountToCreate();
            if (count > 0) {
                beginInsertRows(p, 0, count - 1);
                m_pending = PendingChange::Insert;
                navNode->createChildNodes();
                m_pending = PendingChange::None;
                endInsertRows();
            }
            emit systemControllerConnected(sender);
            break;
        }
        case TLV_CAL::Disconnecting: {
            // Nodes belong to the controller, so a drag from it ends here; flags() would otherwise
            // go on checking drops for a node of a controller that is leaving.
            if (m_draggedNode && m_draggedNode->getOwner() == sender)
                m_draggedNode = nullptr;
            // Sent while the rows below the controller are still in place, so receivers can still
            // look up its nav nodes.
            emit systemControllerDisconnecting(sender);
            const int count = navNode->CAbstractNavNode::childNodeHandlesCount();
            if (count == 0)
                break;
            // The removal opened here is not closed in this case. It stays open, with m_pending at
            // Remove and the nav node marked as removing its children, until the Disconnected case
            // ends it. A change to one of the two cases therefore has to be matched in the other.
            beginRemoveRows(p, 0, count - 1);
            m_pending = PendingChange::Remove;
            navNode->setRemovingChildren(true);
            navNode->destroyChildNodes();
            break;
        }
        case TLV_CAL::Disconnected:
            // Both tests are needed: a controller without containers passes through Disconnecting
            // without opening a removal, and endRemoveRows() without a matching begin would upset
            // the views.
            if (oldState == TLV_CAL::Disconnecting && m_pending == PendingChange::Remove) {
                m_pending = PendingChange::None;
                // The mark is taken back before endRemoveRows(), because views read the row count
                // again during that call.
                navNode->setRemovingChildren(false);
                endRemoveRows();
            } else if (navNode->CAbstractNavNode::childNodeHandlesCount() > 0) {
                // Gone without Disconnecting: the rows already read as none.
                beginResetModel();
                // A reset is used in place of a row removal, which would have to name rows that
                // rowCount() no longer reports.
                navNode->destroyChildNodes();
                endResetModel();
            }
            break;
        default:
            break;
        }
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_systemControllerConnectionStateChanged()");
    }
}

void CNavigatorViewModel::process_systemControllerRenamed(CAbstractSystemController* pController)
{
    if (controllerNavNode(pController))
        refreshControllerRow(pController);
}

// ---------------------------------------------------------------- nodes

void CNavigatorViewModel::process_deviceCreated(CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDevice)
{
    try {
        if (!isConnected(sender) || !pDevice)
            return;
        CControllerNavNode* navNode = controllerNavNode(sender);
        if (!navNode)
            return;
        // The container is found by its class and not by a fixed row, so the order of the
        // containers below the controller does not matter. The loop stops at the first match.
        CAbstractNavNode* devices = nullptr;
        for (int row = 0; row < navNode->childNodeHandlesCount() && !devices; ++row)
            devices = qobject_cast<CDeviceContainerNavNode*>(getNavNode(navNode->childNodeHandlesAt(row)));
        if (!devices)
            return;
        // Device rows follow the order of the controller's device list. A device missing from that
        // list gives -1, which insertNavNode() turns down, so no row appears.
        const int row = sender->getDeviceNodes().indexOf(pDevice);
        insertNavNode(devices, pDevice->getFullName(), pDevice->getNodeHandle(), row,
                      &CDeviceNavNode::staticMetaObject);
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_deviceCreated()");
    }
}

void CNavigatorViewModel::process_deviceDeleted(CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDevice)
{
    try {
        if (!isConnected(sender) || !pDevice || pDevice->getInitState() != 1)
            return;
        CAbstractNavNode* navNode = getNavNode(pDevice->getNodeHandle());
        // The row may already be gone, for instance through process_nodeDeleting(), which looks
        // nodes up by the same handle. The second announcement then ends here.
        if (!navNode)
            return;
        removeNavNode(pDevice->getNodeHandle(), navNode->getParentNodeHandle(),
                      getNavNode(navNode->getParentNodeHandle()), navNode);
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_deviceDeleted()");
    }
}

const QMetaObject* CNavigatorViewModel::kindOfNewNode(CAbstractSystemController* controller, const QString& fullName,
                                                      HNodeObject nodeHandle, CAbstractNavNode* parentNavNode) const
{
    // Rows are added only below a nav node that stands for a node of the controller. With any
    // other parent, or with none, the answer is nullptr, which means that the new node gets no
    // row.
    auto* proxy = qobject_cast<CProxyNavNode*>(parentNavNode);
    CAbstractNode* p = proxy ? proxy->getProxiedNode() : nullptr;
    if (!p)
        return nullptr;
    const QString type = nodeTypeString(controller->getControllerHandle(), nodeHandle);
    // The part before the first colon: "VAR:SET" gives "VAR", and a type without a colon is taken
    // whole. In this way each type that begins with the level "JOB" counts as a job.
    const QString topType = type.section(QLatin1Char(':'), 0, 0);
    const QString lastLevel = fullName.section(QLatin1Char('.'), -1);
    const int depth = nodeNameDepth(fullName);
    CAbstractNode* jobs = controller->getSubNode_UsrJob();
    CAbstractNode* pens = controller->getSubNode_UsrPens();
    CAbstractNode* fonts = controller->getSubNode_UsrDataFonts();
    if (jobs && p == jobs && topType == QLatin1String("JOB"))
        return &CJobsNavNode::staticMetaObject;
    if (jobs && p->isDescendantOf(jobs) && !lastLevel.isEmpty() && topType == QLatin1String("JOB"))
        return &CJobsNavNode::staticMetaObject;
    if (pens && (p == pens || p->isDescendantOf(pens)) && p->getType() == QLatin1String("VAR:SET")) {
        // Depth is the number of name levels. A set named "a.b.c" has depth 3 and becomes a pen,
        // "a.b.c.d" has depth 4 and becomes a row of that pen, and "a.b.c.d.e" gets no row. A node
        // of depth 3 with another type is left out too.
        if (depth == 3 && type == QLatin1String("VAR:SET"))
            return &CPenNavNode::staticMetaObject;
        // A pen shows every node below it, its variables beside its sections,
        // as it does when the controller connects.
        if (depth == 4)
            return &CPenSectionNavNode::staticMetaObject;
    }
    // Every node below the fonts is a font row, as when the controller connects.
    if (fonts && p == fonts && p->getType() == QLatin1String("VAR:SET") && depth == 4)
        return &CFontNavNode::staticMetaObject;
    return nullptr;
}

void CNavigatorViewModel::process_nodeCreated(CAbstractSystemController* sender, QString nodeName)
{
    try {
        // The work sits in a lambda called on the spot, so that its early returns leave only the
        // lambda. The nodeCreated signal below is sent even when the node gets no row; an
        // exception is what keeps it from being sent.
        [&] {
            if (!isConnected(sender))
                return;
            const HController controllerHandle = sender->getControllerHandle();
            HNodeObject nodeHandle = kInvalidNavHandle;
            if (controllerHandle != kInvalidController)
                nodeHandle = GetNodeFromCache(controllerHandle, nodeName.toUtf8().constData());
            if (nodeHandle == kInvalidNavHandle)
                return;
            const HNodeObject parentHandle = sender->getParentNodeHandle(nodeHandle);
            CAbstractNode* parentNode = sender->getNode(parentHandle);
            if (!parentNode)
                return;
            CAbstractNavNode* parentNavNode = getNavNode(parentHandle);
            const QMetaObject* kind = kindOfNewNode(sender, nodeName, nodeHandle, parentNavNode);
            if (!kind)
                return;
            // The cast cannot give null here: kindOfNewNode() returns a class only when the parent
            // is a CProxyNavNode with a proxied node.
            CAbstractNode* p = qobject_cast<CProxyNavNode*>(parentNavNode)->getProxiedNode();
            // This index counts all children on the controller's side. If the controller does not
            // list the node yet, the insert position kept by the lifetime manager is used in its
            // place.
            int row = sender->getNodeIndex(nodeHandle);
            if (row == -1)
                row = CVeltranoLifetimeManager::getJobNodeInsertPosition();
            // An unnamed first set and the "bitmap" node below the pens take a place on the
            // controller's side but are not counted as rows. With an unnamed set in front, index 3
            // becomes row 2. Pens and their rows get a new value from the name order further down.
            if (row > 0) {
                if (p->firstChildNodeIsUnnamedVarSet())
                    --row;
                if (p == sender->getSubNode_UsrPens() && p->hasChildNodeWithName(QStringLiteral("bitmap")))
                    --row;
            }
            // Pens and their rows go by name ("default" first), as when the
            // controller connects.
            if (kind == &CPenSectionNavNode::staticMetaObject || kind == &CPenNavNode::staticMetaObject) {
                const QString name = nodeName.section(QLatin1Char('.'), -1);
                const bool pen = kind == &CPenNavNode::staticMetaObject;
                // Tells whether a sibling stands before the new node. Among pens "default"
                // precedes all other names; the rest compare by character code, so "10" comes
                // before "2".
                const auto before = [&](const QString& other) {
                    if (pen && (other == QLatin1String("default") || name == QLatin1String("default")))
                        return other == QLatin1String("default") && name != other;
                    return other < name;
                };
                // The row is the number of siblings that come before the new name. With the pens
                // "default", "a" and "c", a new "b" has two before it and gets row 2, while a new
                // "default" has none and gets row 0. Siblings without a proxied node are not
                // counted.
                row = 0;
                for (int at = 0; at < parentNavNode->childNodeHandlesCount(); ++at) {
                    auto* sibling = qobject_cast<CProxyNavNode*>(getNavNode(parentNavNode->childNodeHandlesAt(at)));
                    CAbstractNode* node = sibling ? sibling->getProxiedNode() : nullptr;
                    if (node && before(node->getName()))
                        ++row;
                }
            }
            insertNavNode(parentNavNode, nodeName, nodeHandle, row, kind);
        }();
        emit nodeCreated(sender, nodeName);
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_nodeCreated()");
    }
}

void CNavigatorViewModel::process_nodeDeleting(CAbstractSystemController* sender, CAbstractNode* pNode)
{
    try {
        // The row is removed only under these conditions, but nodeDeleted is sent for any node
        // given, as listeners may know nodes that have no row in this tree.
        if (isConnected(sender) && pNode && pNode->getInitState() == 1) {
            CAbstractNavNode* navNode = getNavNode(pNode->getNodeHandle());
            CAbstractNavNode* parentNavNode = navNode ? getNavNode(navNode->getParentNodeHandle()) : nullptr;
            if (navNode && parentNavNode)
                removeNavNode(pNode->getNodeHandle(), navNode->getParentNodeHandle(), parentNavNode, navNode);
        }
        // The handle is passed on instead of the node, as the node is on its way out. The row has
        // already been removed when receivers hear of it.
        if (pNode)
            emit nodeDeleted(sender, pNode->getNodeHandle());
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_nodeDeleting()");
    }
}

void CNavigatorViewModel::process_nodeWillBeDeleted(CAbstractSystemController*, CAbstractNode* pNode)
{
    qDebug().noquote() << QStringLiteral("Node will be deleted: ") + (pNode ? pNode->getName() : QString());
}

void CNavigatorViewModel::process_nodeMoved(CAbstractSystemController* sender, HNodeObject nodeHandle,
                                            HNodeObject oldParentHandle, HNodeObject newParentHandle, int,
                                            int newIndex)
{
    try {
        if (!isConnected(sender) || nodeHandle == kInvalidNavHandle || oldParentHandle == kInvalidNavHandle
            || newParentHandle == kInvalidNavHandle)
            return;
        CAbstractNavNode* navNode = getNavNode(nodeHandle);
        CAbstractNavNode* oldParent = getNavNode(oldParentHandle);
        CAbstractNavNode* newParent = getNavNode(newParentHandle);
        if (!navNode || !oldParent || !newParent)
            return;
        // A container stays below its controller's row, and nothing moves into the controller's row.
        if (qobject_cast<CControllerNavNode*>(oldParent) || qobject_cast<CControllerNavNode*>(newParent))
            return;
        // Nor below itself: a row that were its own ancestor would be torn down twice.
        int depth = 0;
        // The walk goes from the new parent up to the top, where getNavNode() returns null for the
        // missing parent handle. The depth limit ends it even if the parent handles should form a
        // ring.
        for (CAbstractNavNode* above = newParent; above && depth < 4096;
             above = getNavNode(above->getParentNodeHandle()), ++depth)
            if (above == navNode)
                return;
        // Both parents and the source row are worked out before anything changes, because
        // beginMoveRows() expects positions in the tree as it was before the move.
        const QModelIndex sourceParent = getNavNodeIndex(oldParent, 0);
        const int sourceRow = oldParent->childNodeHandlesIndexOf(nodeHandle);
        const QModelIndex destinationParent = getNavNodeIndex(newParent, 0);
        int insertRow = newIndex;
        // The index counts the controller's children, including an unnamed first set that has no
        // row here, so with such a set index 2 means row 1. Index 0 is left as it is.
        if (newIndex > 0 && newParent->firstChildNodeIsUnnamedVarSet())
            --insertRow;
        if (sourceRow < 0 || insertRow < 0)
            return;
        // Two positions are kept apart: insertRow is where the handle goes after it has been taken
        // out, destinationRow is what Qt wants, counted before that. Moving row 1 to 3 below the
        // same parent gives insertRow 3 and destinationRow 4. Between different parents the two
        // are equal, apart from the limit below.
        int destinationRow = insertRow;
        if (oldParent == newParent) {
            if (sourceRow == insertRow)
                return;
            if (sourceRow < insertRow)
                destinationRow = insertRow + 1;
        }
        // A row past the end appends, as the child list does.
        destinationRow = qMin(destinationRow, rowCount(destinationParent));
        // Qt refuses a move that would change nothing or put a row below itself. No change is open
        // then, so the lists must be left alone.
        if (!beginMoveRows(sourceParent, sourceRow, sourceRow, destinationParent, destinationRow))
            return;
        m_pending = PendingChange::Move;
        navNode->setParentNodeHandle(newParentHandle);
        // Taken out before it is put in: with one and the same parent the handle would otherwise
        // be listed twice for a moment, and insertRow counts the rows without the moved one.
        oldParent->removeChildNodeHandle(nodeHandle);
        newParent->insertChildNodeHandle(nodeHandle, insertRow);
        m_pending = PendingChange::None;
        endMoveRows();
    } catch (...) {
        closePendingChange();
        report("CNavigatorViewModel::process_nodeMoved()");
    }
}

void CNavigatorViewModel::process_nodeRenamed(CAbstractSystemController* sender, CAbstractNode* pNode)
{
    try {
        if (!isConnected(sender) || !pNode)
            return;
        // Only names below these three nodes lead to a refresh; the three nodes themselves and the
        // rest of the controller's tree are passed over before the map is asked.
        const bool shown = pNode->isDescendantOf(sender->getSubNode_UsrJob())
                           || pNode->isDescendantOf(sender->getSubNode_UsrPens())
                           || pNode->isDescendantOf(sender->getSubNode_UsrDataFonts());
        CAbstractNavNode* navNode = shown ? getNavNode(pNode->getNodeHandle()) : nullptr;
        if (!navNode)
            return;
        // A rename changes neither the handle nor the row, so announcing new data for both columns
        // is enough. The empty role list covers the display text, the edit text and the tool tip
        // together.
        emit dataChanged(getNavNodeIndex(navNode, 0), getNavNodeIndex(navNode, 1), {});
    } catch (...) {
        report("CNavigatorViewModel::process_nodeRenamed()");
    }
}

void CNavigatorViewModel::process_plcStateChanged(CAbstractSystemController* sender)
{
    try {
        if (!sender)
            return;
        CAbstractNode* selected = sender->getSelectedNode();
        CAbstractNavNode* navNode = selected ? getNavNode(selected->getNodeHandle()) : nullptr;
        if (!navNode)
            return;
        // Only the tool tip and the icon are named, so views need not ask for the text and font
        // again.
        emit dataChanged(getNavNodeIndex(navNode, 0), getNavNodeIndex(navNode, 1),
                         {Qt::ToolTipRole, Qt::DecorationRole});
    } catch (...) {
        report("CNavigatorViewModel::process_plcStateChanged()");
    }
}

void CNavigatorViewModel::process_controllerListDestroying(QObject* sender)
{
    // The call is honoured only for the list this model was built on. After the first run the
    // pointer is null and a repeated call ends here.
    if (!sender || sender != m_controllerList)
        return;
    // Both steps walk the list to find the controllers, so they must come before the pointer is
    // cleared.
    destroyConnections();
    destroyControllerNavNodes();
    m_controllerList = nullptr;
}

// ---------------------------------------------------------------- single nav nodes

void CNavigatorViewModel::insertNavNode(CAbstractNavNode* parentNavNode, const QString& name,
                                        HNodeObject nodeHandle, int row, const QMetaObject* kind)
{
    // Callers pass on a failed look-up as it is: a row of -1 or a missing class ends here, before
    // anything has been announced.
    if (!parentNavNode || name.isEmpty() || nodeHandle == kInvalidNavHandle || row < 0 || !kind)
        return;
    CAbstractSystemController* controller = parentNavNode->getControllerContext();
    const QModelIndex parentIndex = getNavNodeIndex(parentNavNode, 0);
    // A node that already has a nav node is left where it is, so a repeated announcement does not
    // add a second row for the same handle.
    if (!controller || !parentIndex.isValid() || m_navNodeMap.contains(nodeHandle))
        return;
    // A row past the end is appended, as the nav node is.
    const int count = parentNavNode->childNodeHandlesCount();
    // With 4 children, a wanted row of 7 is announced as row 4, the first free place. Qt accepts
    // no first row beyond the current count.
    const int announced = qMin(row, count);
    beginInsertRows(parentIndex, announced, announced);
    m_pending = PendingChange::Insert;
    const HNodeObject parentHandle = parentNavNode->getNodeHandle();
    if (parentHandle != kInvalidNavHandle) {
        // The class is known only at run time, so Qt looks for an invokable constructor whose
        // parameter types match these three. A class passed as kind must declare one with exactly
        // this signature, or newInstance() returns null.
        QObject* created = kind->newInstance(Q_ARG(QObject*, this),
                                             Q_ARG(TLV_CAL::CAbstractSystemController*, controller),
                                             Q_ARG(HNodeObject, parentHandle));
        if (auto* proxy = qobject_cast<CProxyNavNode*>(created)) {
            proxy->setNode(controller->getNode(nodeHandle));
            proxy->registerNavNode();
            // Registration puts the handle into the parent's list at a place of its own choosing,
            // while the views were told the announced row. If it landed at 4 and row 2 was
            // announced, it is moved from 4 to 2 before the insertion is closed.
            const int at = parentNavNode->childNodeHandlesIndexOf(proxy->getNodeHandle());
            if (at >= 0 && at != announced)
                parentNavNode->moveChildNodeHandle(at, announced);
            // Nodes below it that the controller has already announced (a
            // restored or pasted subtree) are rows at once; later ones come
            // with their own announcement.
            proxy->createChildNodes();
        } else {
            delete created;
        }
    }
    m_pending = PendingChange::None;
    endInsertRows();
}

void CNavigatorViewModel::removeNavNode(HNodeObject nodeHandle, HNodeObject parentHandle,
                                        CAbstractNavNode* parentNavNode, CAbstractNavNode* navNode)
{
    if (nodeHandle == kInvalidNavHandle || parentHandle == kInvalidNavHandle || !parentNavNode || !navNode)
        return;
    auto* controllerRow = qobject_cast<CControllerNavNode*>(parentNavNode);
    if (controllerRow && controllerRow->ownsContainer(navNode)) {
        // The controller's row owns its containers until it disconnects:
        // whatever the controller deleted, only the rows below one go.
        const int count = navNode->childNodeHandlesCount();
        // The count and the index are read before the container is emptied. An empty container has
        // nothing to announce, and its own row stays in both cases.
        const QModelIndex containerIndex = getNavNodeIndex(navNode, 0);
        if (count <= 0 || !containerIndex.isValid())
            return;
        beginRemoveRows(containerIndex, 0, count - 1);
        m_pending = PendingChange::Remove;
        navNode->destroyChildNodes();
        m_pending = PendingChange::None;
        endRemoveRows();
        return;
    }
    const int row = parentNavNode->childNodeHandlesIndexOf(nodeHandle);
    const QModelIndex parentIndex = getNavNodeIndex(parentNavNode, 0);
    if (!parentIndex.isValid() || row < 0)
        return;
    beginRemoveRows(parentIndex, row, row);
    m_pending = PendingChange::Remove;
    // The children are destroyed before their parent, so that none stays in the map with the
    // handle of a parent that is gone. Only the parent's row is announced; for the views the rows
    // below it go along with it.
    if (navNode->childNodeHandlesCount() > 0) {
        qDebug().noquote() << QStringLiteral("The navNode which is going to be deleted has ChildNodes !!!");
        navNode->destroyChildNodes();
    }
    // Unregistering takes effect at once, so look-ups by handle miss the nav node when
    // endRemoveRows() makes the views read again. The object itself lives until control returns to
    // the event loop, which keeps pointers still in use further up the call valid.
    navNode->unregisterNavNode();
    navNode->deleteLater();
    m_pending = PendingChange::None;
    endRemoveRows();
}
