/*
 * Builds a closable, movable, floatable dock around a help view; the shorter constructors delegate
 * to the two-argument one, so the set-up stands in one place.
 */
#include "Veltrano3/help/HelpDockWidget.h"

#include "Veltrano3/help/HelpWidget.h"

CHelpDockWidget::CHelpDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_Dockable = false;
    m_helpWidget = new CHelpWidget(this);
    setView(m_helpWidget);
    // QMainWindow's saveState() and restoreState() recognise a dock by this name.
    setObjectName(QStringLiteral("HelpDock"));
}

CHelpDockWidget::CHelpDockWidget(QWidget* parent)
    : CHelpDockWidget(parent, Qt::WindowFlags())
{
}

CHelpDockWidget::CHelpDockWidget()
    : CHelpDockWidget(nullptr, Qt::WindowFlags())
{
}
