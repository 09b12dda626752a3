#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QLabel>
#include <QVBoxLayout>

CNodePropertiesViewWidget::CNodePropertiesViewWidget(QWidget* parent)
    : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CNodePropertiesViewWidget::~CNodePropertiesViewWidget() = default;

TLV_CAL::CAbstractNode* CNodePropertiesViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CNodePropertiesViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    setViewedNode(node, false);
}

void CNodePropertiesViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node, bool showDeviceConfiguration)
{
    m_ShowDeviceConfiguration = showDeviceConfiguration;
    TLV_CAL::CAbstractNode* previous = m_ViewedNode;
    if (node == previous)
        return;
    m_ViewedNode = node;
    retranslateUi();
    emit viewedNodeChanged(node, previous);
}

void CNodePropertiesViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
}

void CNodePropertiesViewWidget::retranslateUi()
{
    m_Label->setText(m_ViewedNode ? tr("Node Properties: %1").arg(m_ViewedNode->getFullName()) : tr("Node Properties"));
}
