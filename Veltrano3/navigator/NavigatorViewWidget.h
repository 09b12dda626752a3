#pragma once

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/interfaces/IClipboardModifier.h"
#include "Veltrano3/interfaces/IClipboardPermissions.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IPluginConsumer.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/interfaces/ISelectionPermissions.h"
#include "Veltrano3/interfaces/ITreeNodeActionsByNodeHandle.h"
#include "Veltrano3/interfaces/ITreeNodeStateByModelIndex.h"
#include "Veltrano3/interfaces/ITreeNodeStateByNodeHandle.h"
#include "Veltrano3/interfaces/ITreeNodeSubtreeExpandedState.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewContextListener.h"
#include "Veltrano3/interfaces/IViewInitialisation.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include "TLV_CAL/controllers/SystemControllerTypes.h"

#include <QElapsedTimer>
#include <QItemSelection>
#include <QList>
#include <QPointer>
#include <QString>

class CAbstractNavNode;
class CGenericControllerCommand;
class CNavigatorViewFilter;
class CNavigatorViewFilterSelection;
class CNavigatorViewModel;
class CNavigatorViewStateColumnDelegate;
class INavigatorFilter;

class QDockWidget;
class QDrag;
class QUndoStack;

namespace TLV_CAL {
class CAbstractJobNode;
class CAbstractNode;
class CAbstractSystemController;
class CDeviceNode;
class CJobNode;
class CSystemControllerList;
} // namespace TLV_CAL

// The navigator: the tree of the controllers and their nodes. The selected row
// is the application's resource context; rows follow controller and node state.
class CNavigatorViewWidget : public CExtendedTreeView,
                             public IWidgetData,
                             public IViewInitialisation,
                             public INodeContextListener,
                             public IViewContextListener,
                             public IPluginConsumer,
                             public IUiTranslation,
                             public IEventFilterWhiteList,
                             public ITreeNodeStateByModelIndex,
                             public ITreeNodeStateByNodeHandle,
                             public ITreeNodeActionsByNodeHandle,
                             public ITreeNodeSubtreeExpandedState,
                             public ISelectionPermissions,
                             public ISelectionModifier,
                             public IClipboardPermissions,
                             public IClipboardModifier
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData IViewInitialisation INodeContextListener IViewContextListener IPluginConsumer
                     IUiTranslation IEventFilterWhiteList ITreeNodeStateByModelIndex ITreeNodeStateByNodeHandle
                         ITreeNodeActionsByNodeHandle ITreeNodeSubtreeExpandedState ISelectionPermissions
                             ISelectionModifier IClipboardPermissions IClipboardModifier)
public:
    CNavigatorViewWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                         QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CNavigatorViewWidget() override;

    // Wide enough for the rows' names beside the state column, so that the
    // default layout shows a controller's name whole.
    QSize sizeHint() const override;

    TLV_CAL::CSystemControllerList* getControllerList() const { return m_Controllers; }
    bool isNavigatorFilterLoaded() const { return m_NavigatorFilterLoaded; }
    // The navigator-filter plug-in object in use, or null.
    QObject* getNavigatorFilter() const { return m_NavigatorFilter; }
    CNavigatorViewModel* getNavigatorModel() const { return m_Model; }
    CNavigatorViewFilter* getViewFilter() const { return m_Filter; }
    // False when a sibling of the node is of a type the loaded navigator
    // filter hides (a move would place the node among rows the user cannot see).
    bool isMoveWithinLevelAllowed(HNodeObject nodeHandle) const;
    QList<QDockWidget*> getDockWidgets() const;
    // The time closeEvent waits for the global thread pool.
    void setThreadPoolWaitMs(int milliseconds) { m_ThreadPoolWaitMs = milliseconds; }

    // Column 0 of the single selected row, else invalid.
    QModelIndex getCurrentIndex() const;
    void selectController(TLV_CAL::CAbstractSystemController* controller);
    // Displayed index (column 0) of a nav-node handle, invalid when not shown.
    QModelIndex displayedIndex(HNodeObject handle) const;

    virtual bool isSubtreeCompletelyExpanded(const QModelIndex& index);
    virtual bool hasExpandedSubtree(const QModelIndex& index);

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    void initialiseView() override;
    void attachPlugin(QObject* plugin) override;
    void detachPlugin(QObject* plugin) override;
    void retranslateUi() override {}
    QStringList getClassNamesWhiteList() const override { return {QStringLiteral("CNavigatorViewWidget")}; }

    bool isNodeExpanded(const QModelIndex& index) override { return QTreeView::isExpanded(index); }
    bool isNodeVisible(const QModelIndex& index) override { return index.isValid() && !isIndexHidden(index); }
    using QTreeView::isExpanded;
    bool hasChildren(HNodeObject handle) override;
    bool hasExpandedChildWithChildren(HNodeObject handle) override;
    bool isExpanded(HNodeObject handle) override;
    bool isSubtreeExpanded(HNodeObject handle) override;
    void expandNode(int nodeHandle) override;
    void expandSubtree(int nodeHandle) override;
    void collapseNode(int nodeHandle) override;
    void collapseSubtree(int nodeHandle) override;
    void getSubtreeExpandedState(HNodeObject handle, QList<HNodeObject>& expandedHandles) override;
    void setSubtreeExpandedState(HNodeObject handle, const QList<HNodeObject>& expandedHandles) override;

    // The selection commands of other views: the navigator offers none of them.
    bool canSelectAll() override { return false; }
    bool canDeselectAll() override { return false; }
    bool canInvertSelection() override { return false; }
    bool canSelectNext() override { return false; }
    bool canSelectPrevious() override { return false; }
    void resetSelection() override {}
    void selectAll() override {}
    void deselectAll() override {}
    void invertSelection() override {}
    void selectNext() override {}
    void selectPrevious() override {}
    // Clipboard and deletion of the selected row (NavigatorViewWidgetEditing.cpp).
    void deleteSelection() override;
    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    bool canDeleteSelection() override;
    void cut() override;
    void copy() override;
    void paste() override;
    // Where commands go; the application's undo stack when none is set.
    void setUndoStack(QUndoStack* undoStack) { m_UndoStack = undoStack; }

    // The debug dumps of F12.
    void dumpNavNodeMaps() const;

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void resourceContextChanged(TLV_CAL::CAbstractSystemController* controller, TLV_CAL::CAbstractNode* node);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

public slots:
    void process_resourceTreeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void process_customContextMenuRequested(const QPoint& point);
    void process_systemControllerAdded(TLV_CAL::CAbstractSystemController* pController);
    void process_systemControllerRemoving(TLV_CAL::CAbstractSystemController* pController);
    void process_systemControllerConnected(TLV_CAL::CAbstractSystemController* pController);
    void process_systemControllerDisconnecting(TLV_CAL::CAbstractSystemController* pController);
    void process_dockWidgetCreated(QDockWidget* dockWidget);
    void process_dockWidgetDestroying(QDockWidget* dockWidget);
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext, TLV_CAL::CAbstractNode* previousContext) override;
    void onViewContextChanged(QWidget* currentContext, QWidget* previousContext) override;
    void process_selectedNodeChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* current,
                                     TLV_CAL::CAbstractNode* previous);
    void process_jobModifiedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CJobNode* jobNode);
    void process_execStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractJobNode* jobNode);
    void process_deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                              TLV_CAL::CDeviceNode* device, TLV_DEVICE_ACTIVATION_STATE,
                                              TLV_DEVICE_ACTIVATION_STATE);
    void process_deviceErrorStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* device,
                                         TLV_DEVICE_ERROR_STATE, TLV_DEVICE_ERROR_STATE);
    void process_deviceManagedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* device);
    void process_plcStateChanged(TLV_CAL::CAbstractSystemController* sender);
    void process_viewedControllerChanged(TLV_CAL::CAbstractSystemController* current,
                                         TLV_CAL::CAbstractSystemController* previous);
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode* previous);
    void process_filterConfigurationHasChanged(QObject* sender);
    // The lifetime manager's node operations, followed until the controller reports their result.
    void process_createNodeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                            QString nodePath, QString requestedNodeName);
    void process_deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                            HNodeObject parentNodeHandle, HNodeObject nodeHandle);
    void process_loadFileOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                          HNodeObject parentNodeHandle);
    void process_loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController* pController, uint operationId,
                                             QString parentNodeName);
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void process_reqestedNodeNameChanged(TLV_CAL::CAbstractSystemController* sender, uint operationId, QString path,
                                         QString newName);
    void process_nodeDeleted(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle);
    void process_loadSubtreeOperationFinished(TLV_CAL::CAbstractSystemController* sender, uint operationId,
                                              QString path, QString newSubtreeName);
    void process_renameNodeOperationRequested(QWidget* eventSource, TLV_CAL::CAbstractNode* pNode);
    // The navigator shows no values; the shell connects this on every view.
    void process_editVariableValueOperationRequested(QWidget* /*eventSource*/, TLV_CAL::CAbstractNode* /*node*/) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A drag starts only after the press was held the start-drag time and moved the start-drag distance.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Runs a drag that starts from the tree (QDrag::exec; tests replace it).
    virtual Qt::DropAction execDrag(QDrag* drag);
    // The modifier keys held now (asked of the window system; tests replace it).
    virtual Qt::KeyboardModifiers heldKeyboardModifiers() const;
    // Files from outside: job and pen files on the controller, drawings on raw-lines jobs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CAbstractNavNode* navNode(HNodeObject handle) const;
    QModelIndex toDisplayed(const QModelIndex& sourceIndex) const;
    QModelIndex toSource(const QModelIndex& displayedIndex) const;
    TLV_CAL::CAbstractSystemController* controllerOfCurrentRow() const;
    void selectDisplayed(const QModelIndex& index);
    void updateNavNodeCell(HNodeObject handle, int column);
    void updateNavNodeRow(HNodeObject handle);
    void updateNodeCell(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node, int column,
                        bool wholeRow);
    void markViewOf(QWidget* widget);
    void fillFilterLists();
    void expandRecursively(const QModelIndex& index, bool expandIt);
    void reportException(const char* operation, const std::exception* exception);
    template <class Body> void guarded(const char* operation, Body body)
    {
        try {
            body();
        } catch (const std::exception& exception) {
            reportException(operation, &exception);
        } catch (...) {
            reportException(operation, nullptr);
        }
    }
    // Editing helpers (NavigatorViewWidgetEditing.cpp).
    TLV_CAL::CAbstractSystemController* editedController() const;
    quint32 pushCommand(CGenericControllerCommand* command);
    bool selectNodeByPath(TLV_CAL::CAbstractSystemController* controller, const QString& fullName);
    // The node below a point of the viewport, with its controller when that is connected.
    TLV_CAL::CAbstractNode* connectedNodeAt(const QPoint& position) const;
    void selectNodeByHandle(TLV_CAL::CAbstractSystemController* controller, HNodeObject handle);

    TLV_CAL::CSystemControllerList* m_Controllers;
    bool m_NavigatorFilterLoaded;
    QPointer<QObject> m_NavigatorFilter;
    INavigatorFilter* m_NavigatorFilterInterface = nullptr;
    CNavigatorViewModel* m_Model = nullptr;
    QItemSelectionModel* m_SelectionModel = nullptr;
    CNavigatorViewFilter* m_Filter = nullptr;
    CNavigatorViewFilterSelection* m_FilterSelection = nullptr;
    CNavigatorViewStateColumnDelegate* m_StateColumnDelegate = nullptr;
    TLV_CAL::CAbstractSystemController* m_ContextController = nullptr;
    // The current row's node and nav node; a disconnect deletes both.
    QPointer<TLV_CAL::CAbstractNode> m_ContextNode;
    QPointer<CAbstractNavNode> m_ContextNavNode;
    QString m_RestoredControllerId;
    QList<QPointer<QDockWidget>> m_Docks;
    int m_ThreadPoolWaitMs = 5000;
    // Set while a disconnect processes events; removals and disconnects arriving then wait.
    bool m_InDisconnect = false;
    QList<QPair<bool, QPointer<TLV_CAL::CAbstractSystemController>>> m_Deferred;
    // Node operations being followed: one of each kind, a newer start replaces it.
    struct PendingNodeOperation
    {
        TLV_CAL::CAbstractSystemController* controller = nullptr;
        quint32 operationId = 0;
        QString path;
        QString name;
    };
    struct PendingDeleteOperation
    {
        TLV_CAL::CAbstractSystemController* controller = nullptr;
        quint32 operationId = 0;
        HNodeObject parentHandle = HNodeObject(0xFFFFFFFFu);
        HNodeObject nodeHandle = HNodeObject(0xFFFFFFFFu);
    };
    PendingNodeOperation m_PendingCreate;
    PendingNodeOperation m_PendingSubtreeLoad;
    PendingDeleteOperation m_PendingDelete;
    QUndoStack* m_UndoStack = nullptr;
    QElapsedTimer m_DragTimer;
    QPoint m_DragStartPosition;
    QPoint m_LastMousePosition;
    bool m_DragPending = false;
};
