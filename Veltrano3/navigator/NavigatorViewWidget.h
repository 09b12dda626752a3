#pragma once

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include <QList>
#include <QPointer>
#include <QString>

class CNavigatorViewModel;

class QDockWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
class CSystemControllerList;
} // namespace TLV_CAL

// The navigator: the tree of the controllers and their nodes. This form shows
// the navigator model and keeps the list of open docks.
class CNavigatorViewWidget : public CExtendedTreeView, public IEventFilterWhiteList, public IUiTranslation,
                             public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(IEventFilterWhiteList IUiTranslation IWidgetData)
public:
    CNavigatorViewWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                         QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CNavigatorViewWidget() override;

    TLV_CAL::CSystemControllerList* getControllerList() const { return m_Controllers; }
    bool isNavigatorFilterLoaded() const { return m_NavigatorFilterLoaded; }
    // The navigator-filter plug-in object in use, or null.
    QObject* getNavigatorFilter() const { return m_NavigatorFilter; }
    // False when a sibling of the node is of a type the loaded navigator
    // filter hides (a move would place the node among rows the user cannot see).
    bool isMoveWithinLevelAllowed(HNodeObject nodeHandle) const;
    QList<QDockWidget*> getDockWidgets() const;

    QStringList getClassNamesWhiteList() const override { return QStringList(); }
    void retranslateUi() override {}
    QByteArray getWidgetData() const override { return QByteArray(); }
    bool setWidgetData(const QByteArray&, int) override { return true; }

signals:
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);
    void resourceContextChanged(TLV_CAL::CAbstractSystemController* controller, QObject* resource);

public slots:
    void process_dockWidgetCreated(QDockWidget* dockWidget);
    void process_dockWidgetDestroying(QDockWidget* dockWidget);
    // The lifetime manager's node operations; this form does not follow them.
    void process_createNodeOperationStarted(TLV_CAL::CAbstractSystemController* /*controller*/, uint /*operationId*/,
                                            QString /*parentName*/, QString /*nodeName*/) {}
    void process_deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController* /*controller*/, uint /*operationId*/,
                                            HNodeObject /*parentHandle*/, HNodeObject /*nodeHandle*/) {}
    void process_loadFileOperationStarted(TLV_CAL::CAbstractSystemController* /*controller*/, uint /*operationId*/,
                                          HNodeObject /*parentHandle*/) {}
    void process_loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController* /*controller*/, uint /*operationId*/,
                                             QString /*parentName*/) {}
    void process_renameNodeOperationRequested(QWidget* /*eventSource*/, TLV_CAL::CAbstractNode* /*node*/) {}
    void process_editVariableValueOperationRequested(QWidget* /*eventSource*/, TLV_CAL::CAbstractNode* /*node*/) {}

private:
    TLV_CAL::CSystemControllerList* m_Controllers;
    bool m_NavigatorFilterLoaded;
    QPointer<QObject> m_NavigatorFilter;
    CNavigatorViewModel* m_Model = nullptr;
    QList<QPointer<QDockWidget>> m_Docks;
};
