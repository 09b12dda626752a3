// The lifetime manager's choice of the docks a layout reset opens.
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

// Order matters: with two classes, on_action_layoutReset_triggered puts the first on the left.
// Codes 4 and 3 give node properties left of the vector editor.
QList<const QMetaObject*> CVeltranoLifetimeManager::getLayoutResetDockClasses() const
{
    QList<const QMetaObject*> classes;
    if (!m_DockManager)
        return classes;
    // A code other than 3, 4 or 5 is skipped, and a repeated code gives its class again.
    for (const int code : getLayoutResetDockCodes()) {
        if (code == 4)
            classes.append(&CNodePropertiesDockWidget::staticMetaObject);
        else if (code == 3)
            classes.append(&CVectorEditorDockWidget::staticMetaObject);
        else if (code == 5)
            classes.append(&CInspectorDockWidget::staticMetaObject);
    }
    return classes;
}
