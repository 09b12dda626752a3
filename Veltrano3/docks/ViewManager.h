#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QDockWidget;
class QWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

// The register of the view docks that exist: which one is active, and which
// docks show a node or a controller.
class CViewManager : public QObject
{
    Q_OBJECT
public:
    explicit CViewManager(QObject* parent = nullptr);
    ~CViewManager() override;

    QList<QWidget*> getViews() const { return m_Views; }
    QList<QWidget*> getViewsByClassName(const QString& className) const;
    // Docks indexed under a node handle or a controller's whole-life handle.
    QList<QWidget*> getViewsOfNode(quint32 handle) const;
    QWidget* getActiveView() const { return m_ActiveView; }

signals:
    void viewAdded(QWidget* pWidget);
    void viewRemoving(QWidget* pWidget);
    void activeViewChanged(QWidget* pWidget);

public slots:
    void process_dockWidgetCreated(QDockWidget* dockWidget);
    void process_dockWidgetDestroying(QDockWidget* dockWidget);
    void process_activeDockWidgetChanged(QDockWidget* dockWidget);
    void process_becameActiveView(QWidget* pWidget);
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                   TLV_CAL::CAbstractNode* previousViewedNode);
    void process_viewedControllerChanged(TLV_CAL::CAbstractSystemController* currentViewedController,
                                         TLV_CAL::CAbstractSystemController* previousViewedController);

private:
    static quint32 contentHandle(QWidget* dock);
    void index(quint32 handle, QWidget* dock);
    void unindex(quint32 handle, QWidget* dock);
    void moveContent(QObject* view, quint32 current, quint32 previous);
    void connectView(QWidget* dock);
    void disconnectView(QWidget* dock);
    void setActiveView(QWidget* widget);

    QWidget* m_ActiveView = nullptr;
    QList<QWidget*> m_Views;
    QHash<QWidget*, QWidget*> m_DockOfView;
    // The handles a dock is indexed under, to find its lists when it goes.
    QMap<quint32, QList<QWidget*>> m_DocksByContent;
};
