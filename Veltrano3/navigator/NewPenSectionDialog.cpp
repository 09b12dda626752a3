#include "Veltrano3/navigator/NewPenSectionDialog.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

CNewPenSectionDialog::CNewPenSectionDialog(QWidget* parent) : QDialog(parent), m_Section(new QComboBox(this))
{
    setWindowTitle(tr("Create New Pen Section"));
    m_Section->setObjectName(QStringLiteral("cmb_PenSection"));
    m_Section->setEditable(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Section:"), m_Section);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void CNewPenSectionDialog::setPen(TLV_CAL::CAbstractNode* pen)
{
    m_Pen = pen;
}

void CNewPenSectionDialog::setPenSections(const QStringList& sections)
{
    m_Section->clear();
    m_Section->addItems(sections);
}

QString CNewPenSectionDialog::getPenSection() const
{
    return m_Section->currentText().trimmed();
}
