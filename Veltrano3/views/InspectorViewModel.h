#pragma once

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QPointer>

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
class CDeviceNode;
class CVariableNode;
} // namespace TLV_CAL

// The inspector's tree table over one node's subtree: name, value, unit, type
// and flags of every descendant. Edits become undo commands; rows and cells
// change only when the controller reports the change back.
class CInspectorViewModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit CInspectorViewModel(QObject* parent = nullptr);
    ~CInspectorViewModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setView(QObject* view) { m_view = view; }
    void setInspectedNode(TLV_CAL::CAbstractNode* node);
    TLV_CAL::CAbstractNode* getInspectedNode() const { return m_inspectedNode; }
    QModelIndex nodeIndex(TLV_CAL::CAbstractNode* node, int column) const;

    static QString getFlagsAsString(TLV_CAL::CAbstractNode* node);
    static QString getFlagsTooltip();
    static QString getNodeTooltip(TLV_CAL::CAbstractNode* node);
    // The program runs with the command-line option "support".
    static bool isSupportMode();

    void createControllerConnections(TLV_CAL::CAbstractSystemController* controller);
    void destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller);

signals:
    void inspectedNodeChanged(TLV_CAL::CAbstractNode* currentNode, TLV_CAL::CAbstractNode* previousNode);

public slots:
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_nodeCreating(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void process_nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void process_nodeDeleted(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle);
    void process_nodeMoving(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node,
                            TLV_CAL::CAbstractNode* oldParentNode, TLV_CAL::CAbstractNode* newParentNode,
                            int oldIndex, int newIndex);
    void process_nodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                           HNodeObject oldParentHandle, HNodeObject newParentHandle, int oldIndex, int newIndex);
    void process_nodeRenamed(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void process_nodeModified(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CVariableNode* variableNode);
    void process_deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                              TLV_CAL::CDeviceNode* pDeviceNode, TLV_DEVICE_ACTIVATION_STATE oldState,
                                              TLV_DEVICE_ACTIVATION_STATE newState);

private:
    TLV_CAL::CAbstractNode* nodeOf(const QModelIndex& index) const;
    TLV_CAL::CAbstractNode* parentNodeOf(const QModelIndex& parent) const;
    bool isInside(TLV_CAL::CAbstractNode* node) const;
    bool isInsideOrRoot(TLV_CAL::CAbstractNode* node) const;
    bool passesVisibility(TLV_CAL::CAbstractNode* parent) const;
    bool isExpandedInView(const QModelIndex& index) const;
    QString valueText(TLV_CAL::CVariableNode* variable, int role) const;
    bool valueUnchanged(TLV_CAL::CVariableNode* variable, const QString& text) const;
    void resetPending();
    void report(const char* place) const;

    // Rows as the views know them: the parent's child list without the
    // hidden handles.
    bool isHidden(HNodeObject handle) const;
    int visibleChildCount(TLV_CAL::CAbstractNode* parent) const;
    // The row of the child at list position `position`, hidden ones left out.
    int visibleRowOf(TLV_CAL::CAbstractNode* parent, int position) const;
    // The list position of the visible row `row`; -1 when there is none.
    int listPositionOf(TLV_CAL::CAbstractNode* parent, int row) const;
    bool announces(TLV_CAL::CAbstractNode* parent) const;
    void pruneHidden();

    void hideArrival(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void showArrival(TLV_CAL::CAbstractSystemController* controller, const QString& path);
    void removeNodeRow(TLV_CAL::CAbstractNode* node);
    void beginNodeMove(TLV_CAL::CAbstractSystemController* controller, TLV_CAL::CAbstractNode* node,
                       TLV_CAL::CAbstractNode* newParent, int newIndex);
    void endNodeMove(HNodeObject handle);

    QPointer<QObject> m_view;
    QPointer<TLV_CAL::CAbstractNode> m_inspectedNode;
    QPointer<TLV_CAL::CAbstractNode> m_requestedNode;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    // The controller changes a child list first and tells about it later
    // (a burst of creations, a deletion announced as "will be deleted"):
    // each row change is announced to the views as a whole, at once, and
    // the handles the views do not know of meanwhile are hidden.
    // Listed already, announced when the controller says the node is there.
    QHash<QString, HNodeObject> m_arrivingHandles;
    // Announced as removed, still listed until the controller drops them.
    QSet<HNodeObject> m_removedHandles;
    QList<HNodeObject> m_movingNodeHandles;
};
