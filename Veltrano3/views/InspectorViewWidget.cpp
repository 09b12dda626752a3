#include "Veltrano3/views/InspectorViewWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QLabel>
#include <QVBoxLayout>

CInspectorViewWidget::CInspectorViewWidget(QWidget* parent)
    : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CInspectorViewWidget::~CInspectorViewWidget() = default;

TLV_CAL::CAbstractNode* CInspectorViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CInspectorViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    TLV_CAL::CAbstractNode* previous = m_ViewedNode;
    if (node == previous)
        return;
    m_ViewedNode = node;
    retranslateUi();
    emit viewedNodeChanged(node, previous);
}

void CInspectorViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
}

void CInspectorViewWidget::retranslateUi()
{
    m_Label->setText(m_ViewedNode ? tr("Inspector: %1").arg(m_ViewedNode->getFullName()) : tr("Inspector"));
}
