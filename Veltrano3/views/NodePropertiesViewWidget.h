/*
 * Declares a widget that shows one node at a time on a stack of editor pages. A node is offered to
 * it through setViewedNode(), through the node context slot or through viewDroppedNode(). Other
 * code can reach it by its small interfaces, which Q_INTERFACES makes available to qobject_cast,
 * and can follow node, page and lock changes through the signals. The viewed node and the followed
 * controller are held in QPointers, so either reads as null once its object is destroyed.
 */
#pragma once

#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QHash>
#include <QPointer>
#include <QSizePolicy>
#include <QWidget>

class CControllerRootNodeWidget;
class CDeviceRootNodeWidget;
class CIgnoreWheelEventFilter;
class CJobRootNodeWidget;
class CPensRootNodeWidget;
class CUiFileContainerViewWidget;
class QFrame;
class QGridLayout;
class QMimeData;
class QScrollArea;
class QStackedWidget;

namespace TLV_CAL {
class CAbstractSystemController;
class CDeviceNode;
}

// Shows the editor that fits the viewed node: the controller's own Designer
// form for a job node, a device or a pen section (page 1), the job, pen and
// device overviews for their containers (pages 2 to 4) and the maintenance
// page for everything else (page 5, when enabled).
class CNodePropertiesViewWidget : public QWidget, public IWidgetData, public INodeContextListener,
                                  public IUiTranslation, public IEventFilterWhiteList, public IViewedNode,
                                  public ILockView, public IDesiredNodeName, public IDesiredControllerId
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData INodeContextListener IUiTranslation IEventFilterWhiteList IViewedNode ILockView
                     IDesiredNodeName IDesiredControllerId)
public:
    // Values count up from 0, so PensPage is 3 and ControllerPage is 5, in step with the page
    // numbers given above. Inserting a value in the middle shifts those after it, and
    // currentPage() and switchPage() pass pages as plain ints, which the compiler cannot check
    // against this enum.
    enum Page { EmptyPage = 0, FormPage, JobsPage, PensPage, DevicesPage, ControllerPage };

    explicit CNodePropertiesViewWidget(QWidget* parent = nullptr);
    ~CNodePropertiesViewWidget() override;

    // A fixed 400 by 300 whatever page is shown; getContentSizeHint() does not feed into it.
    QSize sizeHint() const override { return QSize(400, 300); }
    QSize getContentSizeHint() const;

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    // The name has two overloads, and callers holding an IViewedNode use this one. A subclass that
    // overrides just one of them hides the other for calls made through the subclass type.
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    // Chooses the editor for the node; the device configuration when asked.
    virtual void setViewedNode(TLV_CAL::CAbstractNode* node, bool showDeviceConfiguration);
    bool isShowingDeviceConfiguration() const { return m_ShowDeviceConfiguration; }
    bool isViewLocked() const override { return m_Locked; }
    void setViewLocked(bool locked) override;
    // Returned by value, so a caller's copy does not follow later changes; the name and the
    // controller id both start out empty.
    QString getDesiredNodeName() const override { return m_DesiredNodeName; }
    QString getDesiredControllerId() const override { return m_DesiredControllerId; }
    QStringList getClassNamesWhiteList() const override;
    void retranslateUi() override;
    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;

    int currentPage() const;
    // These accessors hand out the raw member pointers. The widget goes on using them afterwards,
    // so a caller must not delete what they point to.
    QStackedWidget* getStack() const { return m_Stack; }
    CUiFileContainerViewWidget* getUiFileContainer() const { return m_UiFileContainer; }
    CJobRootNodeWidget* getJobRootNodeWidget() const { return m_JobRootNodeWidget; }
    CPensRootNodeWidget* getPensRootNodeWidget() const { return m_PensRootNodeWidget; }
    CDeviceRootNodeWidget* getDeviceRootNodeWidget() const { return m_DeviceRootNodeWidget; }
    CControllerRootNodeWidget* getControllerRootNodeWidget() const { return m_ControllerRootNodeWidget; }

    // What a drop of node data does: view the node (a controller of the list
    // must mirror it already) and lock the view. False when nothing was shown.
    bool viewDroppedNode(const QMimeData* data);

signals:
    void classNamesWhiteListChanged(QObject* sender);
    // The current node comes first and the previous one second. Both have the same type, so a slot
    // with the two swapped would still compile.
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void stackedWidgetChanged(QWidget* currentStackedWidget, QWidget* previousStackedWidget);
    void viewLockStateChanged(bool curentState);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

public slots:
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext, TLV_CAL::CAbstractNode* previousContext) override;
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    // Takes a plain QObject. When a QObject announces destroyed(), its derived parts are already
    // gone and a qobject_cast to a node type gives null, so at that moment the sender can be
    // recognised by its address alone.
    void process_nodeDestroying(QObject* sender);
    void process_customContextMenuRequested(QPoint point);
    // Here the old state comes before the new one, while the connection state slot above takes the
    // new state first. The two arguments share a type, so mixing them up compiles silently.
    void process_deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                              TLV_CAL::CDeviceNode* pDeviceNode, TLV_DEVICE_ACTIVATION_STATE oldState,
                                              TLV_DEVICE_ACTIVATION_STATE newState);
    void process_controllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                          TLV_CAL::CAbstractSystemController* previousContext);

protected:
    // Qt calls this for objects on which this widget was installed as event filter; returning true
    // stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt delivers a drop only after the drag was accepted, so the enter and move handlers decide
    // whether dropEvent() is reached at all.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void switchPage(int oldPage, int newPage);
    void fitStackToCurrentPage();
    void forgetViewedNode();
    void applySettings();
    void report(const char* place);

    QGridLayout* m_GridLayout = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QStackedWidget* m_Stack = nullptr;
    // The pages' own size policies; a hidden page's is set aside (see fitStackToCurrentPage).
    QHash<QWidget*, QSizePolicy> m_PagePolicies;
    QFrame* m_EmptyPage = nullptr;
    CUiFileContainerViewWidget* m_UiFileContainer = nullptr;
    CJobRootNodeWidget* m_JobRootNodeWidget = nullptr;
    CPensRootNodeWidget* m_PensRootNodeWidget = nullptr;
    CDeviceRootNodeWidget* m_DeviceRootNodeWidget = nullptr;
    CControllerRootNodeWidget* m_ControllerRootNodeWidget = nullptr;
    bool m_Locked = false;
    bool m_ShowDeviceConfiguration = false;
    QString m_DesiredNodeName;
    QString m_DesiredControllerId;
    // Becomes null by itself when the node is destroyed, so a null here can mean either that no
    // node was set or that the node has gone.
    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
    // The controller whose device activations the view follows.
    QPointer<TLV_CAL::CAbstractSystemController> m_ActivationController;
    CIgnoreWheelEventFilter* m_WheelFilter = nullptr;
};
