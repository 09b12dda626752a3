#pragma once

#include "Veltrano3/navigator/NavNodeReaders.h"

#include "TLV_CAL/controllers/SystemControllerTypes.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QList>
#include <QPointer>

class CAbstractNavNode;
class CControllerNavNode;
class CViewManager;
class QUndoStack;

namespace TLV_CAL {
class CAbstractJobNode;
class CAbstractNode;
class CAbstractSystemController;
class CDeviceNode;
class CJobNode;
class CSystemControllerList;
} // namespace TLV_CAL

// The navigator's two-column model: controllers at the top, below a connected
// one its containers and nodes. Internal ids are nav-node handles. Follows the
// controller list and every controller row by row, never by a reset, except
// when an interrupted change leaves no other way to close it.
class CNavigatorViewModel : public QAbstractItemModel,
                            public INavNodeMapReader,
                            public INavNodeObjectReader,
                            public INavNodeIndexReader
{
    Q_OBJECT
    Q_INTERFACES(INavNodeMapReader INavNodeObjectReader INavNodeIndexReader)

public:
    explicit CNavigatorViewModel(TLV_CAL::CSystemControllerList* controllerList, QObject* parent = nullptr);
    ~CNavigatorViewModel() override;

    void setViewWidget(QObject* widget) { m_viewWidget = widget; }
    // The node a drag started in the navigator carries, while that drag lasts.
    void setDraggedNode(TLV_CAL::CAbstractNode* node);

    NavNodeMap* getNavNodeMap() override { return &m_navNodeMap; }
    CAbstractNavNode* getNavNode(HNodeObject handle) override;
    QModelIndex getNavNodeIndex(CAbstractNavNode* navNode, int column) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString getDisplayName(CAbstractNavNode* navNode) const;
    QFont getFont(CAbstractNavNode* navNode) const;
    QModelIndex getControllerIndex(TLV_CAL::CAbstractSystemController* controller, int column) const;

    // Editing (NavigatorViewModelEditing.cpp).
    // The HTML tool tip of a row; controller-supplied texts are escaped.
    QString getToolTip(CAbstractNavNode* navNode) const;
    // A rename in column 0: pushes an undoable rename; true when one was pushed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The register of open views for the tool tips' views part; the application's when none is set.
    void setViewManager(CViewManager* viewManager) { m_viewManager = viewManager; }
    // Where renames go; the application's undo stack when none is set.
    void setUndoStack(QUndoStack* undoStack) { m_undoStack = undoStack; }
    // Node drops inside the tree become undoable moves, copies, pen links or pen assignments.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    // Always false: the rows follow when the controller reports the change.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    bool acceptsDraggedNode(TLV_CAL::CAbstractNode* node) const;

signals:
    void systemControllerAdded(TLV_CAL::CAbstractSystemController* controller);
    void systemControllerRemoving(TLV_CAL::CAbstractSystemController* controller);
    void systemControllerConnected(TLV_CAL::CAbstractSystemController* controller);
    void systemControllerDisconnecting(TLV_CAL::CAbstractSystemController* controller);
    void nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void reqestedNodeNameChanged(TLV_CAL::CAbstractSystemController* sender, uint operationId, QString path,
                                 QString newName);
    void nodeDeleted(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle);
    void newSubtreeLoaded(TLV_CAL::CAbstractSystemController* sender, uint operationId, QString path,
                          QString subtreeName);
    void selectedNodeChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* current,
                             TLV_CAL::CAbstractNode* previous);
    void jobModifiedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CJobNode* jobNode);
    void execStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractJobNode* jobNode);
    void deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* device,
                                      TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState);
    void deviceErrorStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* device,
                                 TLV_DEVICE_ERROR_STATE oldState, TLV_DEVICE_ERROR_STATE newState);
    void deviceManagedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* device);
    void plcStateChanged(TLV_CAL::CAbstractSystemController* sender);

public slots:
    void process_systemControllerAdded(TLV_CAL::CAbstractSystemController* pController);
    void process_systemControllerRemoving(TLV_CAL::CAbstractSystemController* pController);
    void process_systemControllerMoved(TLV_CAL::CAbstractSystemController* pController, int fromIndex, int toIndex);
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_systemControllerRenamed(TLV_CAL::CAbstractSystemController* pController);
    void process_deviceCreated(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDevice);
    void process_deviceDeleted(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDevice);
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void process_nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* pNode);
    void process_nodeWillBeDeleted(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* pNode);
    void process_nodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                           HNodeObject oldParentHandle, HNodeObject newParentHandle, int oldIndex, int newIndex);
    void process_nodeRenamed(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* pNode);
    void process_plcStateChanged(TLV_CAL::CAbstractSystemController* sender);
    void process_controllerListDestroying(QObject* sender);

private:
    enum class PendingChange { None, Insert, Remove, Move };

    void insertNavNode(CAbstractNavNode* parentNavNode, const QString& name, HNodeObject nodeHandle, int row,
                       const QMetaObject* kind);
    void removeNavNode(HNodeObject nodeHandle, HNodeObject parentHandle, CAbstractNavNode* parentNavNode,
                       CAbstractNavNode* navNode);
    void createControllerListConnections();
    void createControllerConnections(TLV_CAL::CAbstractSystemController* controller);
    void destroyConnections();
    void destroyControllerNavNodes();
    CControllerNavNode* controllerNavNode(TLV_CAL::CAbstractSystemController* controller) const;
    int controllerRow(TLV_CAL::CAbstractSystemController* controller) const;
    void refreshControllerRow(TLV_CAL::CAbstractSystemController* controller);
    // Removes a controller's row and every nav node below it.
    void deleteControllerNavNode(CControllerNavNode* navNode);
    const QMetaObject* kindOfNewNode(TLV_CAL::CAbstractSystemController* controller, const QString& fullName,
                                     HNodeObject nodeHandle, CAbstractNavNode* parentNavNode) const;
    // Closes a change that an exception interrupted between begin and end.
    void closePendingChange();
    void report(const char* place) const;

    QObject* m_viewWidget = nullptr;
    TLV_CAL::CSystemControllerList* m_controllerList = nullptr;
    QList<CControllerNavNode*> m_controllerNavNodes;
    NavNodeMap m_navNodeMap;
    // A disconnect deletes the controller's nodes: never dereferenced past that.
    QPointer<TLV_CAL::CAbstractNode> m_draggedNode;
    PendingChange m_pending = PendingChange::None;
    CViewManager* m_viewManager = nullptr;
    QUndoStack* m_undoStack = nullptr;
};
