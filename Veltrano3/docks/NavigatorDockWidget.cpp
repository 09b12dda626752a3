#include "Veltrano3/docks/NavigatorDockWidget.h"

#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include <QToolTip>

CNavigatorDockWidget::CNavigatorDockWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                                           QWidget* parent, Qt::WindowFlags flags)
    : CDockWidgetView(parent, flags)
{
    m_NavigatorView = new CNavigatorViewWidget(controllers, navigatorFilterLoaded, this);
    setView(m_NavigatorView);
    setObjectName(QStringLiteral("NavigatorViewDock"));
    setFocusProxy(m_NavigatorView);
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CNavigatorDockWidget::process_requestTitleBarToolTipAtPosition);
    updateWindowTitle();
}

CNavigatorDockWidget::~CNavigatorDockWidget()
{
    if (m_NavigatorView)
        disconnect(m_NavigatorView, nullptr, this, nullptr);
}

QString CNavigatorDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (!m_NavigatorView || !m_NavigatorView->getControllerList())
        return text;
    const int count = m_NavigatorView->getControllerList()->count();
    if (count == 0)
        text += tr("Showing no controllers");
    else if (count == 1)
        text += tr("Showing one controller");
    else
        text += tr("Showing %1 controllers").arg(count);
    if (m_NavigatorView->getNavigatorFilter()) {
        text += QStringLiteral("<BR><BR>") +
                tr("View functionality is restricted due to an installed navigator filter plugin:") + tr("<ul>") +
                tr("<li> Drag and drop is disabled </li>") +
                tr("<li> Rearranging nodes in the Navigator view is enabled for completely unfiltered node levels "
                   "only </li>") +
                tr("</ul>");
    }
    return text;
}

void CNavigatorDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
