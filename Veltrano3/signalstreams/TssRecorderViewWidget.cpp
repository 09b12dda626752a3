#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QLabel>
#include <QVBoxLayout>

CTssRecorderViewWidget::CTssRecorderViewWidget(QWidget* parent) : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    updateLabel();
}

CTssRecorderViewWidget::~CTssRecorderViewWidget() = default;

TLV_CAL::CAbstractNode* CTssRecorderViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CTssRecorderViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    TLV_CAL::CAbstractNode* previous = m_ViewedNode;
    if (node == previous)
        return;
    m_ViewedNode = node;
    updateLabel();
    emit viewedNodeChanged(node, previous);
}

void CTssRecorderViewWidget::updateLabel()
{
    m_Label->setText(m_ViewedNode ? tr("Timed Signal Stream Recorder: %1").arg(m_ViewedNode->getFullName())
                                  : tr("Timed Signal Stream Recorder"));
}
