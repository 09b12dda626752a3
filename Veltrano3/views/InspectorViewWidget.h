/*
 * Declares a QWidget that joins a tree view, its model and an editor delegate, and offers them to
 * the rest of the program through nine small interfaces. The viewed node sits in a QPointer,
 * beside a lock flag and the desired node name and controller id; those two are plain text, so
 * they stay usable after the node object is gone. Model and tree connections have paired private
 * methods to make and remove them. QWidget must stay the first base class, as moc requires, and an
 * interface left out of Q_INTERFACES cannot be reached with qobject_cast.
 */
#pragma once

#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/ITreeNodeStateByModelIndex.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QPointer>
#include <QWidget>

// The header uses these types through pointers alone, so forward declarations are enough and their
// headers stay out of its users' builds.
class QAction;
class QHBoxLayout;
class QMimeData;
class CExtendedTreeView;
class CInspectorViewModel;
class CVariableNodeEditorDelegate;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The inspector: a tree table over the inspected node's subtree. It follows
// the node context unless locked, edits names and values, steps values with
// Ctrl+Up/Down and toggles a node's flags from a small menu.
class CInspectorViewWidget : public QWidget, public IWidgetData, public INodeContextListener, public IUiTranslation,
                             public ITreeNodeStateByModelIndex, public IEventFilterWhiteList, public IViewedNode,
                             public ILockView, public IDesiredNodeName, public IDesiredControllerId
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData INodeContextListener IUiTranslation ITreeNodeStateByModelIndex IEventFilterWhiteList
                     IViewedNode ILockView IDesiredNodeName IDesiredControllerId)
public:
    explicit CInspectorViewWidget(QWidget* parent = nullptr);
    ~CInspectorViewWidget() override;

    // A true result keeps the event from the watched object, so an event that is not consumed has
    // to end in false or in the base class.
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return QSize(400, 300); }
    QSize minimumSizeHint() const override { return QSize(200, 100); }

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    void retranslateUi() override;
    bool isNodeExpanded(const QModelIndex& index) override;
    bool isNodeVisible(const QModelIndex& index) override;
    QStringList getClassNamesWhiteList() const override;
    // The QPointer turns null when the node is destroyed, so callers must test the result even
    // after a node was set.
    TLV_CAL::CAbstractNode* getViewedNode() const override { return m_viewedNode; }
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    bool isViewLocked() const override { return m_viewLocked; }
    void setViewLocked(bool locked) override;
    QString getDesiredNodeName() const override { return m_desiredNodeName; }
    QString getDesiredControllerId() const override { return m_desiredControllerId; }

    // What a drop of node data does: view the node it names (a controller of
    // the list must hold it) and lock the view. False when nothing was shown.
    bool viewDroppedNode(const QMimeData* data);

    // These three hand out the widget's own objects, not copies; the pointers are null until the
    // objects are created.
    CInspectorViewModel* getModel() const { return m_model; }
    CExtendedTreeView* getTree() const { return m_tree; }
    CVariableNodeEditorDelegate* getDelegate() const { return m_delegate; }

signals:
    void classNamesWhiteListChanged(QObject* sender);
    // The current node comes first and the previous one second, as in onNodeContextChanged; both
    // have the same type, so a swap would compile unnoticed.
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);
    void viewLockStateChanged(bool curentState);

public slots:
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext, TLV_CAL::CAbstractNode* previousContext) override;
    void onTreeDoubleClicked(QObject* sender, QPoint pos, QPoint globalPos);
    void onTreeSingleClicked(QPoint pos, QPoint globalPos);
    // The types carry their namespace because moc and string-based connections compare signatures
    // as text.
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_nodeDestroying(QObject* sender);
    void process_customContextMenuRequested(QPoint point);
    void process_renameNodeOperationRequested(QWidget* eventSource, TLV_CAL::CAbstractNode* pNode);
    void process_editVariableValueOperationRequested(QWidget* eventSource, TLV_CAL::CAbstractNode* pNode);
    // These names have the on_object_signal form that QMetaObject::connectSlotsByName looks for,
    // so a rename can lose a connection made that way without a compile error.
    void on_action_toogleFlagControlledByDevice_triggered();
    void on_action_toogleFlagOwnedByDevice_triggered();
    void on_action_toogleFlagMirroredInNVRAM_triggered();
    void on_action_toogleFlagForce_triggered();
    void on_action_toogleFlagPenable_triggered();
    void on_action_toogleFlagConsumable_triggered();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void widenNameColumn();
    // Keep create and destroy calls balanced: Qt by default accepts the same connection twice and
    // then runs the slot twice per signal.
    void createModelConnections();
    void destroyModelConnections();
    void createTreeConnections();
    void destroyTreeConnections();
    TLV_CAL::CAbstractNode* getCurrentNode() const;
    bool editCurrentValue();
    bool renameCurrentNode();
    void stepCurrentValue(int step);
    void stepFontValue(TLV_CAL::CAbstractNode* node, int step);
    void showVariableFlagsContextMenu(TLV_CAL::CAbstractNode* node, QPoint globalPosition);
    void toggleFlag(quint32 mask);
    void explainUnchangeableAt(QPoint pos);
    void report(const char* place);

    // Six entries, as many as there are flag toggle slots above.
    QAction* m_actions[6] = {};
    QHBoxLayout* m_layout = nullptr;
    CExtendedTreeView* m_tree = nullptr;
    CInspectorViewModel* m_model = nullptr;
    CVariableNodeEditorDelegate* m_delegate = nullptr;
    QPointer<TLV_CAL::CAbstractNode> m_viewedNode;
    bool m_viewLocked = false;
    QString m_desiredNodeName;
    QString m_desiredControllerId;
    HNodeObject m_flagsMenuNodeHandle = HNodeObject(~0u);
    // The toggle slots take no node argument, so the node has to be remembered between calls; the
    // QPointer turns null if it is destroyed meanwhile.
    QPointer<TLV_CAL::CAbstractNode> m_flagsMenuNode;
};
