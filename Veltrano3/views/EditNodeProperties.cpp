#include "Veltrano3/views/EditNodeProperties.h"

#include "TLV_CAL/nodes/VariableNode.h"

#include <QLabel>
#include <QVBoxLayout>

CEditNodeProperties::CEditNodeProperties(QWidget* parent) : QDialog(parent), m_Label(new QLabel(this))
{
    setWindowTitle(tr("Node Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Label);
}

void CEditNodeProperties::setNode(TLV_CAL::CVariableNode* node)
{
    m_Node = node;
    m_Label->setText(node ? node->getFullName() : QString());
}

TLV_CAL::CVariableNode* CEditNodeProperties::getNode() const
{
    return m_Node;
}
