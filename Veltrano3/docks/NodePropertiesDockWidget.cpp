#include "Veltrano3/docks/NodePropertiesDockWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include <QToolTip>

CNodePropertiesDockWidget::CNodePropertiesDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    m_NodePropertiesView = new CNodePropertiesViewWidget(this);
    setView(m_NodePropertiesView);
    setObjectName(QStringLiteral("NodePropertiesViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CNodePropertiesDockWidget::process_requestTitleBarToolTipAtPosition);
    connect(m_NodePropertiesView, &CNodePropertiesViewWidget::viewedNodeChanged, this,
            &CNodePropertiesDockWidget::process_viewedNodeChanged);
    connect(m_NodePropertiesView, &CNodePropertiesViewWidget::stackedWidgetChanged, this,
            &CNodePropertiesDockWidget::process_stackedWidgetChanged);
    updateWindowTitle();
}

CNodePropertiesDockWidget::CNodePropertiesDockWidget(QWidget* parent)
    : CNodePropertiesDockWidget(parent, Qt::WindowFlags())
{
}

CNodePropertiesDockWidget::CNodePropertiesDockWidget()
    : CNodePropertiesDockWidget(nullptr, Qt::WindowFlags())
{
}

CNodePropertiesDockWidget::~CNodePropertiesDockWidget() = default;

void CNodePropertiesDockWidget::process_stackedWidgetChanged(QWidget* currentStackedWidget,
                                                             QWidget* previousStackedWidget)
{
    // Each node form brings its own widgets to watch.
    if (previousStackedWidget)
        removeEventFilterRecursive(previousStackedWidget);
    if (currentStackedWidget) {
        updatePartEventFilterWhiteList(currentStackedWidget);
        installEventFilterRecursive(currentStackedWidget);
    }
}

void CNodePropertiesDockWidget::process_viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode*)
{
    followViewedNodeName(current);
}

QString CNodePropertiesDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (m_NodePropertiesView) {
        TLV_CAL::CAbstractNode* node = m_NodePropertiesView->getViewedNode();
        text += CUserInterfaceUtils::getViewedNodeToolTip(node) + QStringLiteral("<BR>") +
                CUserInterfaceUtils::getLockedNodeViewToolTip(m_NodePropertiesView, node) + QStringLiteral("<BR>");
    }
    return text;
}

void CNodePropertiesDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
