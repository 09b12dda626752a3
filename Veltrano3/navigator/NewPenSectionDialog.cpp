#include "Veltrano3/navigator/NewPenSectionDialog.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString formText(const char* text)
{
    return QCoreApplication::translate("FNewPenSectionDialog", text);
}

} // namespace

CNewPenSectionDialog::CNewPenSectionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FNewPenSectionDialog"));
    resize(318, 124);
    setWindowTitle(formText("New Pen Section"));
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    auto* description = new QLabel(formText("Create new pen section in pen:"), this);
    description->setObjectName(QStringLiteral("lab_Description"));
    vertical->addWidget(description);
    m_penName = new QLabel(QStringLiteral("TextLabel"), this);
    m_penName->setObjectName(QStringLiteral("lab_PenName"));
    vertical->addWidget(m_penName);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* form = new QFormLayout(frame);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    form->setContentsMargins(0, 0, 0, 0);
    auto* typeLabel = new QLabel(formText("Type"), frame);
    typeLabel->setObjectName(QStringLiteral("lab_DeviceType"));
    m_section = new QComboBox(frame);
    m_section->setObjectName(QStringLiteral("cbo_DeviceType"));
    // A section the default pen lacks can still be typed.
    m_section->setEditable(true);
    form->addRow(typeLabel, m_section);
    vertical->addWidget(frame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    vertical->addWidget(buttons);
    setTabOrder(m_section, buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
}

void CNewPenSectionDialog::setPen(TLV_CAL::CAbstractNode* pen)
{
    m_Pen = pen;
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;");
    m_penName->setTextFormat(Qt::RichText);
    if (pen) {
        // The name comes from the controller: escaped, it cannot add markup.
        m_penName->setText(QStringLiteral("<div>") + indent + pen->getName().toHtmlEscaped() + QStringLiteral("</div>"));
        return;
    }
    m_penName->setText(QStringLiteral("<div style = \" color:#DE0000; \">") + indent
                       + tr("Error - no valid pen specified.") + QStringLiteral("</div>"));
    for (QWidget* widget : {static_cast<QWidget*>(m_penName), static_cast<QWidget*>(m_section), m_ok})
        widget->setEnabled(false);
}

void CNewPenSectionDialog::setPenSections(const QStringList& sections)
{
    QStringList sorted = sections;
    sorted.sort(Qt::CaseSensitive);
    m_section->clear();
    m_section->addItems(sorted);
}

QString CNewPenSectionDialog::getPenSection() const
{
    return m_section->currentText().trimmed();
}
