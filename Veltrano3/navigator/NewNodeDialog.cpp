#include "Veltrano3/navigator/NewNodeDialog.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString formText(const char* text)
{
    return QCoreApplication::translate("FNewNodeDialog", text);
}

} // namespace

CNewNodeDialog::CNewNodeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FNewNodeDialog"));
    resize(318, 209);
    setWindowTitle(formText("New Node"));
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    auto* description = new QLabel(formText("Create new node in set:"), this);
    description->setObjectName(QStringLiteral("lab_Description"));
    vertical->addWidget(description);
    m_parentName = new QLabel(formText("TextLabel"), this);
    m_parentName->setObjectName(QStringLiteral("lab_ParentName"));
    vertical->addWidget(m_parentName);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    auto* form = new QFormLayout(frame);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    form->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](const char* name, const char* text) {
        auto* result = new QLabel(formText(text), frame);
        result->setObjectName(QLatin1String(name));
        m_formLabels << result;
        return result;
    };
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("edt_Name"));
    m_topType = new QComboBox(frame);
    m_topType->setObjectName(QStringLiteral("cbo_TopType"));
    m_subType = new QComboBox(frame);
    m_subType->setObjectName(QStringLiteral("cbo_SubType"));
    m_index = new QSpinBox(frame);
    m_index->setObjectName(QStringLiteral("spn_Index"));
    for (QWidget* wheel : {static_cast<QWidget*>(m_index), static_cast<QWidget*>(m_subType),
                           static_cast<QWidget*>(m_topType)})
        wheel->setFocusPolicy(Qt::WheelFocus);
    form->addRow(label("lab_Name", "Name"), m_name);
    form->addRow(label("lab_TopType", "Type"), m_topType);
    form->addRow(label("lab_SubType", "Subtype"), m_subType);
    form->addRow(label("lab_Index", "Index"), m_index);
    vertical->addWidget(frame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    vertical->addWidget(buttons);
    setTabOrder(m_name, m_topType);
    setTabOrder(m_topType, m_subType);
    setTabOrder(m_subType, m_index);
    setTabOrder(m_index, buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
}

void CNewNodeDialog::setParentNode(TLV_CAL::CAbstractNode* node)
{
    m_ParentNode = node;
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;");
    m_parentName->setTextFormat(Qt::RichText);
    if (!node) {
        m_parentName->setText(QStringLiteral("<div style = \" color:#DE0000; \">") + indent
                              + tr("Error - no valid parent node specified.") + QStringLiteral("</div>"));
        for (QWidget* widget : m_formLabels)
            widget->setEnabled(false);
        for (QWidget* widget : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_index),
                                static_cast<QWidget*>(m_subType), static_cast<QWidget*>(m_topType), m_ok})
            widget->setEnabled(false);
        return;
    }
    // The name comes from the controller: escaped, it cannot add markup.
    m_parentName->setText(QStringLiteral("<div>") + indent + node->getFullName().toHtmlEscaped()
                          + QStringLiteral("</div>"));
    m_variableSubTypes.clear();
    m_jobSubTypes.clear();
    if (TLV_CAL::CAbstractSystemController* owner = node->getOwner()) {
        m_variableSubTypes = owner->getVariableSubTypes();
        m_jobSubTypes = owner->getJobnodeSubTypes();
    }
    {
        // Filling the top types announces the first one before both lists are read.
        const QSignalBlocker blocker(m_topType);
        m_topType->clear();
        m_topType->addItems({QStringLiteral("VAR"), QStringLiteral("JOB")});
    }
    on_cbo_TopType_currentIndexChanged(m_topType->currentText());
}

void CNewNodeDialog::on_cbo_TopType_currentIndexChanged(const QString& newText)
{
    m_subType->clear();
    if (newText == QLatin1String("VAR"))
        m_subType->addItems(m_variableSubTypes);
    else if (newText == QLatin1String("JOB"))
        m_subType->addItems(m_jobSubTypes);
}

TLV_CAL::CAbstractNode* CNewNodeDialog::getParentNode() const
{
    return m_ParentNode;
}

QString CNewNodeDialog::getNodeName() const
{
    return m_name->text();
}

QString CNewNodeDialog::getTopType() const
{
    return m_topType->currentText();
}

QString CNewNodeDialog::getSubType() const
{
    return m_subType->currentText();
}

int CNewNodeDialog::getIndex() const
{
    return m_index->value();
}
