#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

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

bool CNavigatorViewWidget::isMoveWithinLevelAllowed(HNodeObject nodeHandle) const
{
    CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
    INavigatorFilter* filter = plugins ? plugins->getNavigatorFilterPlugins().value(0) : nullptr;
    TLV_CAL::CSystemControllerList* controllers = CVeltranoLifetimeManager::getSystemControllerList();
    if (!filter || !controllers || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return true;
    const QStringList hidden = filter->getHiddenNodeClassNames() + filter->getHiddenSubtreeClassNames();
    for (int c = 0; c < controllers->count(); ++c) {
        TLV_CAL::CAbstractNode* node = controllers->at(c)->findExistingNode(nodeHandle);
        TLV_CAL::CAbstractNode* parent = node ? node->parentNode() : nullptr;
        if (!parent)
            continue;
        for (int i = 0; i < parent->childNodesCount(); ++i) {
            TLV_CAL::CAbstractNode* sibling = parent->childNodesAt(i);
            if (sibling && sibling != node && hidden.contains(sibling->getType()))
                return false;
        }
        return true;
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

void CNavigatorViewWidget::process_dockWidgetCreated(QDockWidget* dockWidget)
{
    if (dockWidget && !getDockWidgets().contains(dockWidget))
        m_Docks.append(dockWidget);
}

void CNavigatorViewWidget::process_dockWidgetDestroying(QDockWidget* dockWidget)
{
    m_Docks.removeAll(dockWidget);
}
