#include "Veltrano3/navigator/NewNodeDialog.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

CNewNodeDialog::CNewNodeDialog(QWidget* parent)
    : QDialog(parent), m_Name(new QLineEdit(this)), m_TopType(new QLineEdit(this)), m_SubType(new QLineEdit(this)),
      m_Index(new QSpinBox(this))
{
    setWindowTitle(tr("Create New Node"));
    m_Name->setObjectName(QStringLiteral("edt_NodeName"));
    m_TopType->setObjectName(QStringLiteral("edt_TopType"));
    m_SubType->setObjectName(QStringLiteral("edt_SubType"));
    m_Index->setObjectName(QStringLiteral("spn_Index"));
    m_Index->setRange(-1, 1 << 20);
    m_Index->setValue(-1);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Name:"), m_Name);
    layout->addRow(tr("Top type:"), m_TopType);
    layout->addRow(tr("Sub type:"), m_SubType);
    layout->addRow(tr("Index:"), m_Index);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void CNewNodeDialog::setParentNode(TLV_CAL::CAbstractNode* node)
{
    m_ParentNode = node;
}

TLV_CAL::CAbstractNode* CNewNodeDialog::getParentNode() const
{
    return m_ParentNode;
}

QString CNewNodeDialog::getNodeName() const
{
    return m_Name->text().trimmed();
}

QString CNewNodeDialog::getTopType() const
{
    return m_TopType->text().trimmed();
}

QString CNewNodeDialog::getSubType() const
{
    return m_SubType->text().trimmed();
}

int CNewNodeDialog::getIndex() const
{
    return m_Index->value();
}
