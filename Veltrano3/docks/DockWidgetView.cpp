#include "Veltrano3/docks/DockWidgetView.h"

#include "Veltrano3/shell/UserInterfaceUtils.h"

CDockWidgetView::CDockWidgetView(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
}

void CDockWidgetView::setView(QWidget* view)
{
    if (view == m_View)
        return;
    m_View = view;
    if (view)
        setWidget(view);
}

QWidget* CDockWidgetView::getView() const
{
    return m_View;
}

int CDockWidgetView::getDockWidgetType() const
{
    return 0;
}

QString CDockWidgetView::getPlainTitle() const
{
    return CUserInterfaceUtils::getPlainViewTitle(getDockWidgetType());
}

QString CDockWidgetView::getCaption() const
{
    return CUserInterfaceUtils::getPlainViewTitle(getDockWidgetType());
}
