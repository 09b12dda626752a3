#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "Veltrano3/navigator/NavigatorViewModel.h"

#include <QDockWidget>

CNavigatorViewWidget::CNavigatorViewWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                                           QWidget* parent, Qt::WindowFlags flags)
    : CExtendedTreeView(parent), m_Controllers(controllers), m_NavigatorFilterLoaded(navigatorFilterLoaded)
{
    setWindowFlags(flags);
    setHeaderHidden(true);
    if (controllers) {
        m_Model = new CNavigatorViewModel(controllers, this);
        setModel(m_Model);
    }
}

CNavigatorViewWidget::~CNavigatorViewWidget() = default;

bool CNavigatorViewWidget::isMoveWithinLevelAllowed(quint32) const
{
    // Without a navigator filter every level is shown whole.
    return !m_NavigatorFilter;
}

QList<QDockWidget*> CNavigatorViewWidget::getDockWidgets() const
{
    QList<QDockWidget*> docks;
    for (const QPointer<QDockWidget>& dock : m_Docks)
        if (dock)
            docks.append(dock);
    return docks;
}

void CNavigatorViewWidget::process_dockWidgetCreated(QDockWidget* dockWidget)
{
    if (dockWidget && !getDockWidgets().contains(dockWidget))
        m_Docks.append(dockWidget);
}

void CNavigatorViewWidget::process_dockWidgetDestroying(QDockWidget* dockWidget)
{
    m_Docks.removeAll(dockWidget);
}
