// The lifetime manager's choice of the docks a layout reset opens.
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

QList<const QMetaObject*> CVeltranoLifetimeManager::getLayoutResetDockClasses() const
{
    QList<const QMetaObject*> classes;
    if (!m_DockManager)
        return classes;
    if (!getCustomUiPlugin())
        return {&CNodePropertiesDockWidget::staticMetaObject, &CVectorEditorDockWidget::staticMetaObject};
    // The view kinds the custom user interface accepted at start-up.
    if (m_RestorableDockWidgetTypes.contains(4))
        classes.append(&CNodePropertiesDockWidget::staticMetaObject);
    if (m_RestorableDockWidgetTypes.contains(3))
        classes.append(&CVectorEditorDockWidget::staticMetaObject);
    if (classes.isEmpty() && m_RestorableDockWidgetTypes.contains(5))
        classes.append(&CInspectorDockWidget::staticMetaObject);
    return classes;
}
