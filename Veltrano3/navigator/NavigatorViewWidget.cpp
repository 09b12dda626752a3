/*
 * Shows the controllers and their nodes as a tree and keeps selection, expansion and painted cells
 * in step with the model. Rows are addressed by node handle: a handle leads to a nav node in the
 * unfiltered model, then to an index, which is mapped through the filter when there is one. Model
 * signals arrive in slots that repaint a cell or row, or move the selection. A selection change
 * sets the context fields that the context menu uses and is announced by resourceContextChanged.
 * While a disconnect is being handled, further disconnects and removals are queued and run
 * afterwards.
 */
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/NavNodeReaders.h"
#include "Veltrano3/navigator/NavigatorViewFilter.h"
#include "Veltrano3/navigator/NavigatorViewFilterSelection.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/NavigatorViewStateColumnDelegate.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QThreadPool>

#include <exception>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

// A null exception stands for one without a readable text; then only the place is reported. The
// text of what() is taken as local 8-bit.
void CNavigatorViewWidget::reportException(const char* operation, const std::exception* exception)
{
    const QString place = QStringLiteral("CNavigatorViewWidget::%1()").arg(QLatin1String(operation));
    if (exception)
        CVeltranoMessageHandler::instance()->appendException(this, place, QString::fromLocal8Bit(exception->what()));
    else
        CVeltranoMessageHandler::instance()->appendException(this, place);
}


// The model is built first because the filter, the selection models and the view all refer to it.
// The filter exists only when navigatorFilterLoaded is true, and other methods test m_Filter to
// tell the two set-ups apart.
CNavigatorViewWidget::CNavigatorViewWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                                           QWidget* parent, Qt::WindowFlags flags)
    : CExtendedTreeView(parent), m_Controllers(controllers), m_NavigatorFilterLoaded(navigatorFilterLoaded)
{
    setWindowFlags(flags);
    setObjectName(QStringLiteral("tre_Navigator"));
    m_Model = new CNavigatorViewModel(controllers);
    m_Model->setViewWidget(this);
    m_SelectionModel = new QItemSelectionModel(m_Model);
    if (navigatorFilterLoaded) {
        m_Filter = new CNavigatorViewFilter();
        m_Filter->setSourceModel(m_Model);
        m_FilterSelection = new CNavigatorViewFilterSelection(m_Filter, m_SelectionModel);
    }
    m_StateColumnDelegate = new CNavigatorViewStateColumnDelegate(this);
    setItemDelegateForColumn(1, m_StateColumnDelegate);

    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // setModel() gives the view a selection model of its own, so ours has to be set after it. It
    // must also belong to the same model, or Qt refuses it.
    if (m_Filter) {
        setModel(m_Filter);
        setSelectionModel(m_FilterSelection);
    } else {
        setModel(m_Model);
        setSelectionModel(m_SelectionModel);
    }
    // The header has sections only once a model is set, so the resize modes come after setModel().
    // Column 0 takes the spare width and column 1 stays at 69 px, which gives each of the
    // delegate's three 16-px icons a third of 23 px.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->resizeSection(1, 69);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    setDragEnabled(true);
    setAcceptDrops(true);
    setMouseTracking(true);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CNavigatorViewWidget::process_resourceTreeSelectionChanged);
    connect(this, &QWidget::customContextMenuRequested, this,
            &CNavigatorViewWidget::process_customContextMenuRequested);

    auto* model = m_Model;
    connect(model, &CNavigatorViewModel::systemControllerAdded, this,
            &CNavigatorViewWidget::process_systemControllerAdded);
    connect(model, &CNavigatorViewModel::systemControllerRemoving, this,
            &CNavigatorViewWidget::process_systemControllerRemoving);
    connect(model, &CNavigatorViewModel::systemControllerConnected, this,
            &CNavigatorViewWidget::process_systemControllerConnected, Qt::QueuedConnection);
    // Both connection types return to the emitter only after the slot has run, so the tree has
    // left the controller's rows before the emitter goes on. The type is chosen once, here, by the
    // thread this widget lives in.
    connect(model, &CNavigatorViewModel::systemControllerDisconnecting, this,
            &CNavigatorViewWidget::process_systemControllerDisconnecting,
            thread() == qApp->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
    connect(model, &CNavigatorViewModel::selectedNodeChanged, this, &CNavigatorViewWidget::process_selectedNodeChanged);
    connect(model, &CNavigatorViewModel::jobModifiedStateChanged, this,
            &CNavigatorViewWidget::process_jobModifiedStateChanged);
    connect(model, &CNavigatorViewModel::execStateChanged, this, &CNavigatorViewWidget::process_execStateChanged);
    connect(model, &CNavigatorViewModel::deviceActivationStateChanged, this,
            &CNavigatorViewWidget::process_deviceActivationStateChanged);
    connect(model, &CNavigatorViewModel::deviceErrorStateChanged, this,
            &CNavigatorViewWidget::process_deviceErrorStateChanged);
    connect(model, &CNavigatorViewModel::deviceManagedStateChanged, this,
            &CNavigatorViewWidget::process_deviceManagedStateChanged);
    connect(model, &CNavigatorViewModel::plcStateChanged, this, &CNavigatorViewWidget::process_plcStateChanged);
    connect(model, &CNavigatorViewModel::nodeCreated, this, &CNavigatorViewWidget::process_nodeCreated);
    connect(model, &CNavigatorViewModel::reqestedNodeNameChanged, this,
            &CNavigatorViewWidget::process_reqestedNodeNameChanged);
    connect(model, &CNavigatorViewModel::nodeDeleted, this, &CNavigatorViewWidget::process_nodeDeleted);
    connect(model, &CNavigatorViewModel::newSubtreeLoaded, this,
            &CNavigatorViewWidget::process_loadSubtreeOperationFinished);
}

CNavigatorViewWidget::~CNavigatorViewWidget()
{
    // No slot of this widget should run while its members are being torn down, so the signals are
    // cut first. The selection model is handled before setModel(nullptr), after which
    // selectionModel() returns another object.
    disconnect(m_Model, nullptr, this, nullptr);
    if (selectionModel())
        disconnect(selectionModel(), nullptr, this, nullptr);
    setModel(nullptr);
    delete m_StateColumnDelegate;
    delete m_FilterSelection;
    // A QItemSelectionModel created from a model is a child of that model. Deleting it first takes
    // it out of the model's child list; the other way round it would be deleted twice.
    delete m_SelectionModel;
    delete m_Filter;
    delete m_Model;
}

QSize CNavigatorViewWidget::sizeHint() const
{
    // Until it connects, a controller is named by its address and a placeholder
    // host name: the widest address fits too, also for one added later.
    QStyleOptionViewItem option = viewOptions();
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.font.setWeight(QFont::Bold);
    option.fontMetrics = QFontMetrics(option.font);
    option.text = QStringLiteral("%1 (%2)").arg(QStringLiteral("255.255.255.255"),
                                                TLV_CAL::CQorSystemController::placeholderHostName());
    // The larger of the real rows and the sample text counts. With 200 px for names, 69 px for the
    // state column and a frame of 1 px, the width becomes at least 271 px.
    const int names = qMax(sizeHintForColumn(0),
                           style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width());
    QSize hint = CExtendedTreeView::sizeHint();
    hint.setWidth(qMax(hint.width(), names + header()->sectionSize(1) + 2 * frameWidth()));
    return hint;
}

// Answers true when nothing speaks against the move: without a filter, for a handle the filter
// does not hold, or for a parent without children. One child of a hidden or transparent type is
// enough for false, even if it lies far from the moved node.
bool CNavigatorViewWidget::isMoveWithinLevelAllowed(HNodeObject nodeHandle) const
{
    if (!m_Filter)
        return true;
    // The visible parent's children in the unfiltered tree: a move among them
    // would shift the node past rows the user cannot see.
    CAbstractNavNode* mirror = m_Filter->getNavNodeMap()->value(nodeHandle, nullptr);
    CAbstractNavNode* parent = mirror ? m_Model->getNavNode(mirror->getParentNodeHandle()) : nullptr;
    if (!parent || !mirror->getControllerContext() || !parent->hasChildNodeHandles())
        return true;
    for (int row = 0; row < parent->childNodeHandlesCount(); ++row) {
        CAbstractNavNode* child = m_Model->getNavNode(parent->childNodeHandlesAt(row));
        if (!child)
            continue;
        const QString type = child->getType();
        if (m_Filter->isHiddenClassName(type) || m_Filter->isTransparentClassName(type))
            return false;
    }
    return true;
}

QList<QDockWidget*> CNavigatorViewWidget::getDockWidgets() const
{
    QList<QDockWidget*> docks;
    for (const QPointer<QDockWidget>& dock : m_Docks)
        if (dock)
            docks.append(dock);
    return docks;
}

// ---- rows and handles

CAbstractNavNode* CNavigatorViewWidget::navNode(HNodeObject handle) const
{
    return handle == kInvalidNavHandle ? nullptr : m_Model->getNavNode(handle);
}

QModelIndex CNavigatorViewWidget::toDisplayed(const QModelIndex& sourceIndex) const
{
    return m_Filter ? m_Filter->mapFromSource(sourceIndex) : sourceIndex;
}

QModelIndex CNavigatorViewWidget::toSource(const QModelIndex& displayedIndex) const
{
    return m_Filter ? m_Filter->mapToSource(displayedIndex) : displayedIndex;
}

QModelIndex CNavigatorViewWidget::displayedIndex(HNodeObject handle) const
{
    // Yields an invalid index for an unknown handle and for a node that the filter does not show.
    // Callers test isValid() and treat both cases alike. A valid index is in column 0.
    CAbstractNavNode* node = navNode(handle);
    return node ? toDisplayed(m_Model->getNavNodeIndex(node, 0)) : QModelIndex();
}

// Returns the selected row, not Qt's current index. The selection must be one range that covers
// one row and both columns: for row 4 that is top = bottom = 4, left = 0, right = 1, and the
// result is row 4, column 0. Anything else gives an invalid index.
QModelIndex CNavigatorViewWidget::getCurrentIndex() const
{
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (selection.size() != 1)
        return QModelIndex();
    const QItemSelectionRange& range = selection.first();
    if (range.top() != range.bottom() || range.left() != 0 || range.right() != 1)
        return QModelIndex();
    return range.topLeft();
}

TLV_CAL::CAbstractSystemController* CNavigatorViewWidget::controllerOfCurrentRow() const
{
    const QModelIndex current = getCurrentIndex();
    CAbstractNavNode* node = current.isValid() ? navNode(HNodeObject(current.internalId())) : nullptr;
    return node ? node->getControllerContext() : nullptr;
}

void CNavigatorViewWidget::selectDisplayed(const QModelIndex& index)
{
    // The first call replaces the selection with the full row that getCurrentIndex() looks for.
    // The second moves Qt's current item there, so that keyboard navigation goes on from the same
    // row.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current |
                                        QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Current | QItemSelectionModel::Rows);
}

void CNavigatorViewWidget::selectController(CAbstractSystemController* controller)
{
    if (!controller)
        return;
    const QModelIndex row = displayedIndex(controller->getWholeLifeHandle());
    if (row.isValid() && row != getCurrentIndex())
        selectDisplayed(row);
}

// ---- resource context and context menu

void CNavigatorViewWidget::process_resourceTreeSelectionChanged(const QItemSelection& selected,
                                                                 const QItemSelection&)
{
    guarded("process_resourceTreeSelectionChanged", [&] {
        // Cleared before any return below, so a selection that cannot be resolved leaves no
        // pointer to an earlier node.
        m_ContextController = nullptr;
        m_ContextNode = nullptr;
        m_ContextNavNode = nullptr;
        if (selected.size() != 1 || selected.first().top() != selected.first().bottom())
            return;
        const QModelIndex first = selected.indexes().value(0);
        if (!first.isValid()) {
            emit resourceContextChanged(nullptr, nullptr);
            return;
        }
        CAbstractNavNode* node = navNode(HNodeObject(first.internalId()));
        if (!node)
            return;
        m_ContextController = node->getControllerContext();
        m_ContextNavNode = node;
        m_ContextNode = node->getNode();
        // The signal goes out before the fields are reduced: listeners get the root node for a
        // controller row, while the fields kept for the context menu then hold just the
        // controller.
        emit resourceContextChanged(m_ContextController, m_ContextNode);
        if (m_ContextController && m_ContextNode && m_ContextNode == m_ContextController->getRootNode()) {
            m_ContextNode = nullptr;
            m_ContextNavNode = nullptr;
        }
        // On a connected controller, a NAV row without a node of its own keeps only its nav node,
        // so the context menu is asked for that row and not for the controller.
        if (m_ContextNavNode && isConnected(m_ContextController) && m_ContextNavNode->getTopType() == "NAV" &&
            !m_ContextNode)
            m_ContextController = nullptr;
    });
}

void CNavigatorViewWidget::process_customContextMenuRequested(const QPoint& point)
{
    guarded("processCustom_ContextMenuRequested", [&] {
        const QPoint global = viewport()->mapToGlobal(point);
        if (indexAt(point).isValid()) {
            // The narrowest context wins: node, then controller, then nav node. All three come
            // from the last selection change, not from the index under the mouse.
            QObject* context = m_ContextNode ? static_cast<QObject*>(m_ContextNode)
                               : m_ContextController ? static_cast<QObject*>(m_ContextController)
                                                     : static_cast<QObject*>(m_ContextNavNode);
            emit requestContextMenu(this, context, global);
            return;
        }
        if (getCurrentIndex().isValid()) {
            clearSelection();
            selectionModel()->clearSelection();
        }
        emit requestContextMenu(this, nullptr, global);
    });
}

// ---- controller list

void CNavigatorViewWidget::process_systemControllerAdded(CAbstractSystemController* pController)
{
    guarded("process_systemControllerAdded", [&] {
        // Only a controller that is alone in the list is selected on arrival; one added later does
        // not take the selection from the user.
        if (m_Controllers && m_Controllers->count() == 1)
            selectController(pController);
    });
}

void CNavigatorViewWidget::process_systemControllerRemoving(CAbstractSystemController* pController)
{
    guarded("process_systemControllerRemoving", [&] {
        // The neighbour is looked up while the list still holds the controller. It is the one
        // before it, or the second one when the first goes: of three, index 2 gives 1 and index 0
        // gives 1 as well. With a single controller, or one that is not in the list, it stays
        // null.
        const int at = m_Controllers ? m_Controllers->indexOf(pController) : -1;
        CAbstractSystemController* neighbour = nullptr;
        if (m_Controllers && m_Controllers->count() > 1 && at >= 0)
            neighbour = m_Controllers->at(at > 0 ? at - 1 : 1);
        // The removed controller may be gone once the disconnect ends: keep the neighbour.
        if (m_InDisconnect) {
            m_Deferred.append({false, neighbour});
            return;
        }
        if (neighbour)
            selectController(neighbour);
        else
            emit resourceContextChanged(nullptr, nullptr);
    });
}

void CNavigatorViewWidget::process_systemControllerConnected(CAbstractSystemController* pController)
{
    guarded("process_systemControllerConnected", [&] {
        if (!pController)
            return;
        const QModelIndex row = displayedIndex(pController->getWholeLifeHandle());
        if (row.isValid())
            expand(row);
        // The selection does not change when the row is already selected, so the signal is sent
        // from here to hand out the root node.
        CAbstractSystemController* current = controllerOfCurrentRow();
        if (current == pController) {
            emit resourceContextChanged(pController, pController->getRootNode());
            return;
        }
        // A selected controller in any state but Disconnected keeps the selection. The new
        // connection takes it over when the selected one is disconnected or no controller row is
        // selected.
        if (current && current->getConnectionState() != TLV_CAL::Disconnected)
            return;
        selectController(pController);
    });
}

void CNavigatorViewWidget::process_systemControllerDisconnecting(CAbstractSystemController* pController)
{
    // Events processed below may bring another disconnect or a removal; run them after.
    if (m_InDisconnect) {
        m_Deferred.append({true, pController});
        return;
    }
    guarded("process_systemControllerDisconnecting", [&] {
        if (!pController)
            return;
        // Worked out before the selection is moved below, since it describes the row the user was
        // on. The signal carries a null node, so listeners keep the controller but no node of it.
        const bool currentInside = controllerOfCurrentRow() == pController;
        if (currentInside)
            emit resourceContextChanged(pController, nullptr);
        const QModelIndex row = displayedIndex(pController->getWholeLifeHandle());
        if (!row.isValid())
            return;
        // No current row may stay among the rows about to go; one of another
        // controller stays where the user put it.
        const QModelIndex current = getCurrentIndex();
        if (row != current && (currentInside || !current.isValid()))
            selectDisplayed(row);
        if (isExpanded(row))
            expandRecursively(row, false);
        // processEvents() can bring other signals into this object. The flag makes a nested
        // disconnect or removal queue itself instead of starting inside this one. Event handling
        // is limited to about 1 ms.
        m_InDisconnect = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        m_InDisconnect = false;
    });
    // Cleared a second time outside the lambda, so leaving it between the two assignments does not
    // keep the flag set. A flag left set would queue later disconnects without running them.
    m_InDisconnect = false;
    // Entries run in the order they came in. True stands for a disconnect, false for a removal
    // with the neighbour to select, where null means there is none. A disconnect run from here may
    // itself drain the rest of the queue, so the condition is tested afresh each time.
    while (!m_InDisconnect && !m_Deferred.isEmpty()) {
        const auto next = m_Deferred.takeFirst();
        if (next.first) {
            if (next.second)
                process_systemControllerDisconnecting(next.second);
        } else if (next.second) {
            selectController(next.second);
        } else {
            emit resourceContextChanged(nullptr, nullptr);
        }
    }
}

// ---- docks and views

void CNavigatorViewWidget::process_dockWidgetCreated(QDockWidget* dockWidget)
{
    guarded("process_dockWidgetCreated", [&] {
        if (!dockWidget || getDockWidgets().contains(dockWidget))
            return;
        m_Docks.append(dockWidget);
        auto* view = qobject_cast<CDockWidgetView*>(dockWidget);
        QWidget* content = view ? view->widget() : nullptr;
        // The interface pointer offers no signal to connect to, so the signal is named by text on
        // the content widget. The text is matched when the program runs, so the types must be
        // spelled as in the signal's declaration.
        if (qobject_cast<IViewedNode*>(content))
            connect(content, SIGNAL(viewedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*)), this,
                    SLOT(process_viewedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*)),
                    Qt::UniqueConnection);
        if (qobject_cast<IViewedController*>(content))
            connect(content,
                    SIGNAL(viewedControllerChanged(TLV_CAL::CAbstractSystemController*,
                                                   TLV_CAL::CAbstractSystemController*)),
                    this,
                    SLOT(process_viewedControllerChanged(TLV_CAL::CAbstractSystemController*,
                                                         TLV_CAL::CAbstractSystemController*)),
                    Qt::UniqueConnection);
    });
}

void CNavigatorViewWidget::process_dockWidgetDestroying(QDockWidget* dockWidget)
{
    guarded("process_dockWidgetDestroying", [&] {
        // Undoes process_dockWidgetCreated(): the entry leaves m_Docks and signals of the content
        // no longer reach this widget. A dock without a content widget needs only the first step.
        m_Docks.removeAll(dockWidget);
        auto* view = qobject_cast<CDockWidgetView*>(dockWidget);
        if (QWidget* content = view ? view->widget() : nullptr)
            disconnect(content, nullptr, this, nullptr);
    });
}

void CNavigatorViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode*)
{
    guarded("onNodeContextChanged", [&] {
        if (!currentContext || currentContext == m_ContextNode)
            return;
        CAbstractNavNode* node = navNode(currentContext->getNodeHandle());
        QModelIndex index;
        // Climbs until an ancestor has a visible row. If the filter hides C in A / B / C, B is
        // selected; if no ancestor is shown, the selection stays as it was.
        while (node) {
            index = toDisplayed(m_Model->getNavNodeIndex(node, 0));
            if (index.isValid())
                break;
            node = navNode(node->getParentNodeHandle());
        }
        if (!index.isValid())
            return;
        if (!isExpanded(index))
            expand(index);
        selectDisplayed(index);
        scrollTo(index);
    });
}

void CNavigatorViewWidget::markViewOf(QWidget* widget)
{
    auto* view = qobject_cast<CDockWidgetView*>(widget);
    QWidget* content = view ? view->widget() : nullptr;
    // A content widget with both interfaces is treated as a node view. If it shows no node, there
    // is no fallback to its controller.
    if (auto* viewedNode = qobject_cast<IViewedNode*>(content)) {
        if (CAbstractNode* node = viewedNode->getViewedNode())
            process_viewedNodeChanged(node, nullptr);
    } else if (auto* viewedController = qobject_cast<IViewedController*>(content)) {
        if (CAbstractSystemController* controller = viewedController->getViewedController())
            updateNavNodeCell(controller->getWholeLifeHandle(), 1);
    }
}

void CNavigatorViewWidget::onViewContextChanged(QWidget* currentContext, QWidget* previousContext)
{
    guarded("onViewContextChanged", [&] {
        // The green frame of the active view moves from one row to another, so both cells have to
        // be painted again.
        markViewOf(previousContext);
        markViewOf(currentContext);
    });
}

// ---- repainting

void CNavigatorViewWidget::updateNavNodeCell(HNodeObject handle, int column)
{
    CAbstractNavNode* node = navNode(handle);
    const QModelIndex index = node ? toDisplayed(m_Model->getNavNodeIndex(node, column)) : QModelIndex();
    // Calls the view's own slot instead of emitting the model's signal, so this view repaints and
    // other users of the model hear nothing.
    if (index.isValid())
        dataChanged(index, index);
}

void CNavigatorViewWidget::updateNavNodeRow(HNodeObject handle)
{
    CAbstractNavNode* node = navNode(handle);
    if (!node)
        return;
    const QModelIndex left = toDisplayed(m_Model->getNavNodeIndex(node, 0));
    const QModelIndex right = toDisplayed(m_Model->getNavNodeIndex(node, 1));
    if (left.isValid() && right.isValid())
        dataChanged(left, right);
}

// Common end of the node signals. The column is ignored when wholeRow is set, and a null node or
// one whose controller is not connected is passed over.
void CNavigatorViewWidget::updateNodeCell(CAbstractSystemController* sender, CAbstractNode* node, int column,
                                          bool wholeRow)
{
    Q_UNUSED(sender);
    if (!node || !isConnected(node->getOwner()))
        return;
    if (wholeRow)
        updateNavNodeRow(node->getNodeHandle());
    else
        updateNavNodeCell(node->getNodeHandle(), column);
}

void CNavigatorViewWidget::process_selectedNodeChanged(CAbstractSystemController* sender, CAbstractNode* current,
                                                       CAbstractNode* previous)
{
    guarded("process_selectedNodeChanged", [&] {
        // The delegate marks the job that its controller has selected, so the old row must lose
        // the mark and the new one gain it. Either node may be null.
        updateNodeCell(sender, previous, 0, true);
        updateNodeCell(sender, current, 0, true);
    });
}

void CNavigatorViewWidget::process_jobModifiedStateChanged(CAbstractSystemController* sender,
                                                           TLV_CAL::CJobNode* jobNode)
{
    guarded("process_jobModifiedStateChanged",
            [&] { updateNodeCell(sender, static_cast<CAbstractNode*>(jobNode), 0, false); });
}

void CNavigatorViewWidget::process_execStateChanged(CAbstractSystemController* sender,
                                                    TLV_CAL::CAbstractJobNode* jobNode)
{
    guarded("process_execStateChanged",
            [&] { updateNodeCell(sender, static_cast<CAbstractNode*>(jobNode), 0, false); });
}

void CNavigatorViewWidget::process_deviceActivationStateChanged(CAbstractSystemController* sender,
                                                                TLV_CAL::CDeviceNode* device,
                                                                TLV_DEVICE_ACTIVATION_STATE,
                                                                TLV_DEVICE_ACTIVATION_STATE)
{
    guarded("process_deviceActivationStateChanged", [&] { updateNodeCell(sender, device, 0, false); });
}

void CNavigatorViewWidget::process_deviceErrorStateChanged(CAbstractSystemController* sender,
                                                           TLV_CAL::CDeviceNode* device, TLV_DEVICE_ERROR_STATE,
                                                           TLV_DEVICE_ERROR_STATE)
{
    guarded("process_deviceErrorStateChanged", [&] { updateNodeCell(sender, device, 1, false); });
}

void CNavigatorViewWidget::process_deviceManagedStateChanged(CAbstractSystemController* sender,
                                                             TLV_CAL::CDeviceNode* device)
{
    guarded("process_deviceManagedStateChanged", [&] { updateNodeCell(sender, device, 1, false); });
}

void CNavigatorViewWidget::process_plcStateChanged(CAbstractSystemController* sender)
{
    guarded("process_plcStateChanged", [&] {
        if (!isConnected(sender))
            return;
        // The delegate colours the device container row from the PLC state as a whole, so one cell
        // is refreshed and not one for each device. Nothing happens if the node does not exist.
        if (CAbstractNode* devices = sender->findExistingNode(QStringLiteral("dev")))
            updateNavNodeCell(devices->getNodeHandle(), 1);
    });
}

void CNavigatorViewWidget::process_viewedControllerChanged(CAbstractSystemController* current,
                                                           CAbstractSystemController* previous)
{
    guarded("process_viewedControllerChanged", [&] {
        if (previous)
            updateNavNodeCell(previous->getWholeLifeHandle(), 1);
        if (current)
            updateNavNodeCell(current->getWholeLifeHandle(), 1);
    });
}

void CNavigatorViewWidget::process_viewedNodeChanged(CAbstractNode* current, CAbstractNode* previous)
{
    guarded("process_viewedNodeChanged", [&] {
        for (CAbstractNode* node : {previous, current}) {
            if (!node)
                continue;
            CAbstractSystemController* owner = node->getOwner();
            // A root node without a nav node of its own is represented by its controller's row,
            // and the delegate counts views of the root there too. That cell is refreshed instead
            // of the node's own.
            if (!navNode(node->getNodeHandle()) && owner && node == owner->getRootNode())
                updateNavNodeCell(owner->getWholeLifeHandle(), 1);
            else
                updateNavNodeCell(node->getNodeHandle(), 1);
        }
    });
}

// ---- plug-ins

void CNavigatorViewWidget::fillFilterLists()
{
    // Expects m_Filter to exist; both callers check it. The lists are emptied first, so a second
    // call replaces the types and does not add to them. Class names of hidden subtrees and of
    // hidden single nodes go to different lists.
    m_Filter->clearHiddenClassNames();
    m_Filter->clearTransparentClassNames();
    if (!m_NavigatorFilterInterface)
        return;
    for (const QString& type : m_NavigatorFilterInterface->getHiddenSubtreeClassNames())
        m_Filter->addHiddenClassName(type);
    for (const QString& type : m_NavigatorFilterInterface->getHiddenNodeClassNames())
        m_Filter->addTransparentClassName(type);
}

void CNavigatorViewWidget::attachPlugin(QObject* plugin)
{
    auto* filter = qobject_cast<INavigatorFilter*>(plugin);
    // The first filter plug-in wins: others are ignored until it is detached. Objects that are no
    // INavigatorFilter are passed over, and so is every plug-in when the tree has no filter model.
    if (!m_Filter || !filter || m_NavigatorFilterInterface)
        return;
    m_NavigatorFilter = plugin;
    m_NavigatorFilterInterface = filter;
    fillFilterLists();
    connect(plugin, SIGNAL(configurationHasChanged(QObject*)), this, SLOT(process_filterConfigurationHasChanged(QObject*)));
}

void CNavigatorViewWidget::detachPlugin(QObject* plugin)
{
    if (!m_Filter || !plugin || plugin != m_NavigatorFilter)
        return;
    disconnect(plugin, nullptr, this, nullptr);
    m_NavigatorFilterInterface = nullptr;
    m_NavigatorFilter = nullptr;
    m_Filter->clearHiddenClassNames();
    m_Filter->clearTransparentClassNames();
}

void CNavigatorViewWidget::process_filterConfigurationHasChanged(QObject*)
{
    guarded("process_filterConfigurationHasChanged", [&] {
        if (!m_Filter || !m_NavigatorFilterInterface || !m_NavigatorFilter)
            return;
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        // The view forgets expanded rows when its model is reset, so their handles are saved
        // first. Indexes would not survive the reset.
        QList<HNodeObject> expandedHandles;
        for (auto it = m_Filter->getNavNodeMap()->cbegin(); it != m_Filter->getNavNodeMap()->cend(); ++it)
            if (isExpanded(HNodeObject(it.key())))
                expandedHandles.append(it.key());
        // Holds the selected node followed by its ancestors, for example C, B, A. Should the new
        // filter hide C, the loop at the end selects B.
        QList<HNodeObject> currentPath;
        const QModelIndex current = getCurrentIndex();
        for (CAbstractNavNode* node = current.isValid() ? m_Filter->getNavNodeMap()->value(current.internalId())
                                                        : nullptr;
             node; node = m_Filter->getNavNodeMap()->value(node->getParentNodeHandle()))
            currentPath.append(node->getNodeHandle());
        // The lists must change only between these two calls, so that the view does not read old
        // rows under new filter rules.
        m_Filter->_sourceModelAboutToBeReset();
        fillFilterLists();
        m_Filter->_sourceModelReset();
        for (HNodeObject handle : expandedHandles)
            expandNode(int(handle));
        for (HNodeObject handle : currentPath) {
            const QModelIndex index = displayedIndex(handle);
            if (index.isValid()) {
                selectDisplayed(index);
                scrollTo(index);
                break;
            }
        }
    });
}

// ---- tree state

bool CNavigatorViewWidget::hasChildren(HNodeObject handle)
{
    const QModelIndex index = displayedIndex(handle);
    return index.isValid() && model()->hasChildren(index);
}

bool CNavigatorViewWidget::isExpanded(HNodeObject handle)
{
    const QModelIndex index = displayedIndex(handle);
    return index.isValid() && QTreeView::isExpanded(index);
}

bool CNavigatorViewWidget::hasExpandedChildWithChildren(HNodeObject handle)
{
    const QModelIndex index = displayedIndex(handle);
    return index.isValid() && hasExpandedSubtree(index);
}

bool CNavigatorViewWidget::isSubtreeExpanded(HNodeObject handle)
{
    const QModelIndex index = displayedIndex(handle);
    return index.isValid() && isSubtreeCompletelyExpanded(index);
}

bool CNavigatorViewWidget::hasExpandedSubtree(const QModelIndex& index)
{
    if (!index.isValid() || !QTreeView::isExpanded(index))
        return false;
    for (int row = 0; row < model()->rowCount(index); ++row) {
        const QModelIndex child = model()->index(row, 0, index);
        if (model()->hasChildren(child) && QTreeView::isExpanded(child))
            return true;
    }
    return false;
}

bool CNavigatorViewWidget::isSubtreeCompletelyExpanded(const QModelIndex& index)
{
    if (!index.isValid() || !QTreeView::isExpanded(index))
        return false;
    for (int row = 0; row < model()->rowCount(index); ++row)
        if (!isSubtreeCompletelyExpanded(model()->index(row, 0, index)))
            return false;
    return true;
}

void CNavigatorViewWidget::expandRecursively(const QModelIndex& index, bool expandIt)
{
    if (expandIt) {
        expand(index);
        for (int row = 0; row < model()->rowCount(index); ++row)
            expandRecursively(model()->index(row, 0, index), true);
        return;
    }
    // Only rows the view has expanded need collapsing; walking the others would
    // ask a controller that may be going away about every node it has.
    if (!QTreeView::isExpanded(index))
        return;
    // Children are collapsed before their parent, so the subtree does not open up again in its old
    // shape when the parent is next expanded.
    for (int row = 0; row < model()->rowCount(index); ++row)
        expandRecursively(model()->index(row, 0, index), false);
    collapse(index);
}

void CNavigatorViewWidget::expandNode(int nodeHandle)
{
    const QModelIndex index = displayedIndex(HNodeObject(nodeHandle));
    if (index.isValid() && !QTreeView::isExpanded(index))
        expand(index);
}

void CNavigatorViewWidget::collapseNode(int nodeHandle)
{
    const QModelIndex index = displayedIndex(HNodeObject(nodeHandle));
    if (index.isValid())
        collapse(index);
}

void CNavigatorViewWidget::expandSubtree(int nodeHandle)
{
    const QModelIndex index = displayedIndex(HNodeObject(nodeHandle));
    if (!index.isValid())
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    expandRecursively(index, true);
}

void CNavigatorViewWidget::collapseSubtree(int nodeHandle)
{
    const QModelIndex index = displayedIndex(HNodeObject(nodeHandle));
    if (!index.isValid())
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    expandRecursively(index, false);
}

// Appends to the list and does not clear it, so the caller decides what it starts with. The walk
// ends at a collapsed row: with A and its child B expanded and B's child C collapsed, the result
// is A, B.
void CNavigatorViewWidget::getSubtreeExpandedState(HNodeObject handle, QList<HNodeObject>& expandedHandles)
{
    const QModelIndex index = displayedIndex(handle);
    CAbstractNavNode* node = navNode(handle);
    if (!index.isValid() || !node || !QTreeView::isExpanded(index))
        return;
    expandedHandles.append(handle);
    for (int i = 0; i < node->childNodeHandlesCount(); ++i)
        getSubtreeExpandedState(node->childNodeHandlesAt(i), expandedHandles);
}

// Counterpart of getSubtreeExpandedState(). It only expands: a row that is open but missing from
// the list stays open. Children are visited even below a row that is not listed.
void CNavigatorViewWidget::setSubtreeExpandedState(HNodeObject handle, const QList<HNodeObject>& expandedHandles)
{
    const QModelIndex index = displayedIndex(handle);
    CAbstractNavNode* node = navNode(handle);
    if (!index.isValid() || !node)
        return;
    if (expandedHandles.contains(handle))
        expand(index);
    for (int i = 0; i < node->childNodeHandlesCount(); ++i)
        setSubtreeExpandedState(node->childNodeHandlesAt(i), expandedHandles);
}

// ---- layout

QByteArray CNavigatorViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    CAbstractSystemController* controller = controllerOfCurrentRow();
    // A version number comes first, then the hardware id, which is empty when no controller row is
    // selected. setWidgetData() reads the same order and types.
    stream << qint32(1) << (controller ? controller->getFriendlyHardwareId() : QString());
    return data;
}

bool CNavigatorViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        QDataStream stream(data);
        qint32 version = 0;
        QString id;
        stream >> version >> id;
        // Data that is too short sets the stream status and the id becomes empty, so
        // initialiseView() then takes the first controller. Nothing is selected at this point.
        m_RestoredControllerId = stream.status() == QDataStream::Ok ? id : QString();
        return true;
    } catch (...) {
        return false;
    }
}

void CNavigatorViewWidget::initialiseView()
{
    if (!m_Controllers || m_Controllers->count() == 0)
        return;
    // An empty id selects the first controller. A stored id that is not in the list selects none.
    if (m_RestoredControllerId.isEmpty()) {
        selectController(m_Controllers->at(0));
        return;
    }
    const int at = m_Controllers->indexOf(m_RestoredControllerId);
    if (at >= 0)
        selectController(m_Controllers->at(at));
}

// ---- keys, dumps, closing

void CNavigatorViewWidget::dumpNavNodeMaps() const
{
    auto dump = [](const char* title, const NavNodeMap* map) {
        qDebug().noquote() << title;
        for (auto it = map->cbegin(); it != map->cend(); ++it) {
            CAbstractNavNode* node = it.value();
            // Handles are printed as eight hex digits, so 0x1a2b appears as $00001a2b. A null node
            // still gets its line, with empty type and name.
            qDebug().noquote() << QStringLiteral("   $%1 %2 %3")
                                      .arg(uint(it.key()), 8, 16, QLatin1Char('0'))
                                      .arg(node ? node->getType() : QString(), node ? node->getName() : QString());
        }
        qDebug().noquote() << "";
    };
    dump("NavigatorView NavNodeMap:", m_Model->getNavNodeMap());
    if (m_Filter)
        dump("NavigatorView NavNodeFilter:", m_Filter->getNavNodeMap());
}

void CNavigatorViewWidget::keyPressEvent(QKeyEvent* event)
{
    CExtendedTreeView::keyPressEvent(event);
    guarded("keyPressEvent", [&] {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const int key = event->key();
        // Enter on the number pad carries KeypadModifier, so it is allowed here. Ctrl is not, and
        // Ctrl-Enter therefore shows no hint.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier || modifiers == Qt::KeypadModifier) &&
            hasFocus()) {
            const QModelIndex current = getCurrentIndex();
            CAbstractNavNode* node = current.isValid() ? navNode(HNodeObject(current.internalId())) : nullptr;
            if (node && node->getTopType() == "JOB")
                CToast::showToast(tr("Please use Ctrl-Enter to select a job"));
        } else if (key == Qt::Key_F10) {
            if (QWidget* top = window())
                top->dumpObjectTree();
        } else if (key == Qt::Key_F11) {
            CAbstractSystemController* controller = controllerOfCurrentRow();
            if (!controller)
                return;
            qDebug().noquote() << controller->getFriendlyHardwareId() + QStringLiteral(" complete node tree:");
            qDebug().noquote() << "";
            if (CAbstractNode* root = controller->getRootNode())
                root->showSubtreeInfo(0, QString());
            else
                qDebug().noquote() << "Fatal error - root node not found!";
        } else if (key == Qt::Key_F12) {
            dumpNavNodeMaps();
            if (CAbstractSystemController* controller = controllerOfCurrentRow())
                controller->dumpNodeMap();
        }
    });
}

void CNavigatorViewWidget::closeEvent(QCloseEvent* event)
{
    // A pool task that waits for this thread or for a silent peer would hang an unlimited wait.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The wait is limited to m_ThreadPoolWaitMs. After a time-out, clear() drops tasks that have
    // not started, while running ones go on. The close event is accepted in both cases.
    if (pool->activeThreadCount() > 0 && !pool->waitForDone(m_ThreadPoolWaitMs)) {
        pool->clear();
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CNavigatorViewWidget::closeEvent()"),
            tr("Background tasks did not finish within %1 ms").arg(m_ThreadPoolWaitMs));
    }
    event->accept();
}
