/*
 * Builds an inspector view, hosts it in a numbered dock and connects the two. A change of the
 * viewed node is passed to followViewedNodeName, which keeps the caption current, and a tool tip
 * request from the title bar is answered with text built at that moment from the view's node and
 * lock state.
 */
#include "Veltrano3/docks/InspectorDockWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/views/InspectorViewWidget.h"

#include <QToolTip>

CInspectorDockWidget::CInspectorDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    m_InspectorView = new CInspectorViewWidget(this);
    setView(m_InspectorView);
    setObjectName(QStringLiteral("InspectorViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CInspectorDockWidget::process_requestTitleBarToolTipAtPosition);
    connect(m_InspectorView, &CInspectorViewWidget::viewedNodeChanged, this,
            &CInspectorDockWidget::process_viewedNodeChanged);
    // Virtual calls reach this class only from its own constructor on, so getDockWidgetType
    // answers 1 here but not in the base constructors.
    updateWindowTitle();
}

CInspectorDockWidget::CInspectorDockWidget(QWidget* parent)
    : CInspectorDockWidget(parent, Qt::WindowFlags())
{
}

CInspectorDockWidget::CInspectorDockWidget()
    : CInspectorDockWidget(nullptr, Qt::WindowFlags())
{
}

CInspectorDockWidget::~CInspectorDockWidget()
{
    // The view is a child and outlives this destructor body, so its signals are cut off before the
    // derived part is gone.
    if (m_InspectorView)
        disconnect(m_InspectorView, nullptr, this, nullptr);
}

void CInspectorDockWidget::process_viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode*)
{
    followViewedNodeName(current);
}

QString CInspectorDockWidget::getTitleBarToolTip() const
{
    // Without a view the tool tip is just the heading.
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (m_InspectorView) {
        TLV_CAL::CAbstractNode* node = m_InspectorView->getViewedNode();
        text += CUserInterfaceUtils::getViewedNodeToolTip(node) + QStringLiteral("<BR>") +
                CUserInterfaceUtils::getLockedNodeViewToolTip(m_InspectorView, node);
    }
    return text;
}

void CInspectorDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
