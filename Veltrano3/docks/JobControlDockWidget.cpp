/*
 * Builds a job-control view and hosts it in a dock that derives straight from CDockWidgetView, so
 * it has no dock number, lock button or active-dock flag. A change of the viewed controller
 * refreshes the window title, and a tool tip request from the title bar is answered with text put
 * together from the view's current controller and lock state.
 */
#include "Veltrano3/docks/JobControlDockWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/views/JobControlViewWidget.h"

#include <QToolTip>

CJobControlDockWidget::CJobControlDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CDockWidgetView(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    m_JobControlView = new CJobControlViewWidget(this);
    setView(m_JobControlView);
    setObjectName(QStringLiteral("JobControlViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CJobControlDockWidget::process_requestTitleBarToolTipAtPosition);
    connect(m_JobControlView, &CJobControlViewWidget::viewedControllerChanged, this,
            &CJobControlDockWidget::process_viewedControllerChanged);
    // Needed once here, as the title is otherwise refreshed by this class only when the viewed
    // controller changes.
    updateWindowTitle();
}

CJobControlDockWidget::CJobControlDockWidget(QWidget* parent)
    : CJobControlDockWidget(parent, Qt::WindowFlags())
{
}

CJobControlDockWidget::CJobControlDockWidget()
    : CJobControlDockWidget(nullptr, Qt::WindowFlags())
{
}

CJobControlDockWidget::~CJobControlDockWidget()
{
    // The child view is deleted later, by the QWidget base, so its signals must no longer reach
    // this class.
    if (m_JobControlView)
        disconnect(m_JobControlView, nullptr, this, nullptr);
}

void CJobControlDockWidget::process_viewedControllerChanged(TLV_CAL::CAbstractSystemController*,
                                                            TLV_CAL::CAbstractSystemController*)
{
    updateWindowTitle();
}

QString CJobControlDockWidget::getTitleBarToolTip() const
{
    // The result is HTML: the heading comes first, then the controller text and, after a line
    // break, the lock text. Without a view only the heading remains.
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (m_JobControlView) {
        TLV_CAL::CAbstractSystemController* controller = m_JobControlView->getViewedController();
        text += CUserInterfaceUtils::getViewedControllerToolTip(controller) + QStringLiteral("<BR>") +
                CUserInterfaceUtils::getLockedControllerViewToolTip(m_JobControlView, controller);
    }
    return text;
}

void CJobControlDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
