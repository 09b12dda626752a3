#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

CNavigatorViewWidget::CNavigatorViewWidget(QWidget* parent) : CExtendedTreeView(parent)
{
    setObjectName(QStringLiteral("NavigatorView"));
}

bool CNavigatorViewWidget::isMoveWithinLevelAllowed(HNodeObject nodeHandle)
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

// The operations are followed once the navigator has its model.
void CNavigatorViewWidget::process_createNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString,
                                                              QString)
{
}

void CNavigatorViewWidget::process_deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject,
                                                              HNodeObject)
{
}

void CNavigatorViewWidget::process_loadFileOperationStarted(TLV_CAL::CAbstractSystemController*, uint, HNodeObject)
{
}

void CNavigatorViewWidget::process_loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController*, uint, QString)
{
}
