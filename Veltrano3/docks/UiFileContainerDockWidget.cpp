#include "Veltrano3/docks/UiFileContainerDockWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QToolTip>

CUiFileContainerDockWidget::CUiFileContainerDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    m_UiFileContainerView = new CUiFileContainerViewWidget(this);
    setView(m_UiFileContainerView);
    setObjectName(QStringLiteral("UiFileContainerViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CUiFileContainerDockWidget::process_requestTitleBarToolTipAtPosition);
    connect(m_UiFileContainerView, &CUiFileContainerViewWidget::viewedNodeChanged, this,
            &CUiFileContainerDockWidget::process_viewedNodeChanged);
    connect(m_UiFileContainerView, &CUiFileContainerViewWidget::uiFileNameChanged, this,
            &CUiFileContainerDockWidget::process_uiFileNameChanged);
    updateWindowTitle();
}

CUiFileContainerDockWidget::CUiFileContainerDockWidget(QWidget* parent)
    : CUiFileContainerDockWidget(parent, Qt::WindowFlags())
{
}

CUiFileContainerDockWidget::CUiFileContainerDockWidget()
    : CUiFileContainerDockWidget(nullptr, Qt::WindowFlags())
{
}

CUiFileContainerDockWidget::~CUiFileContainerDockWidget()
{
    if (m_UiFileContainerView)
        disconnect(m_UiFileContainerView, nullptr, this, nullptr);
}

void CUiFileContainerDockWidget::process_uiFileNameChanged()
{
    updateWindowTitle();
    // A new form brings new widgets and may bring another white list.
    if (QWidget* view = getView()) {
        removeEventFilterRecursive(view);
        updateEventFilterWhiteList(view);
        installEventFilterRecursive(view);
    }
}

void CUiFileContainerDockWidget::process_viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode*)
{
    followViewedNodeName(current);
}

QString CUiFileContainerDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (m_UiFileContainerView) {
        TLV_CAL::CAbstractNode* node = m_UiFileContainerView->getViewedNode();
        text += CUserInterfaceUtils::getViewedNodeToolTip(node) + QStringLiteral("<BR>") +
                CUserInterfaceUtils::getLockedNodeViewToolTip(m_UiFileContainerView, node) + QStringLiteral("<BR>") +
                QStringLiteral("Ui file name: <BR>") +
                QStringLiteral("&nbsp;&nbsp;&nbsp; %1").arg(m_UiFileContainerView->getUiFileName());
    }
    return text;
}

void CUiFileContainerDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
