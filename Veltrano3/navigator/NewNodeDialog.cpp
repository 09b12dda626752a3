/*
 * Builds the form for a new node in code and fills it from the parent node's controller. The
 * constructor creates the widgets and wires them; setParentNode() must follow, since it fills the
 * type boxes or, without a parent, disables the form. A change of the top type swaps the subtypes
 * between two lists kept as members. The getters read the widgets directly, so they give what is
 * on screen at the time of the call.
 */
#include "Veltrano3/navigator/NewNodeDialog.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/CreationDialogLayout.h"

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

// Looks a text up in the context "FNewNodeDialog". tr() searches under the class name
// CNewNodeDialog instead, so a text moved from one to the other needs its translation moved too.
QString nodeFormText(const char* text)
{
    return QCoreApplication::translate("FNewNodeDialog", text);
}

} // namespace

CNewNodeDialog::CNewNodeDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* vertical = CreationDialogLayout::begin(this, "FNewNodeDialog", 318, 209, nodeFormText("New Node"));
    CreationDialogLayout::addLine(vertical, nodeFormText("Create new node in set:"), "lab_Description");
    m_parentName = CreationDialogLayout::addLine(vertical, nodeFormText("TextLabel"), "lab_ParentName");
    QFormLayout* form = CreationDialogLayout::addForm(vertical, QFrame::NoFrame, 0);
    // The cast is unchecked: addForm() has to put the form on a QFrame.
    auto* frame = static_cast<QFrame*>(form->parentWidget());
    frame->setLineWidth(0);
    // Each label is also collected in m_formLabels, so that setParentNode() can disable it along
    // with its field.
    const auto label = [&](const char* name, const char* text) {
        auto* result = new QLabel(nodeFormText(text), frame);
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
    QDialogButtonBox* buttons = CreationDialogLayout::finish(this, vertical);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    setTabOrder(m_name, m_topType);
    setTabOrder(m_topType, m_subType);
    setTabOrder(m_subType, m_index);
    setTabOrder(m_index, buttons);
    // Slots are found by the pattern on_, object name, signal, so this must run after the object
    // names are set; renaming "cbo_TopType" would cut off its slot.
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
    // Emptied first, so that a node without an owner does not offer the subtypes of an earlier
    // parent.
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
    // Called by hand because the blocker kept the signal back; the first entry, "VAR", then brings
    // in the variable subtypes.
    on_cbo_TopType_currentIndexChanged(m_topType->currentText());
}

// Any text but "VAR" or "JOB", also an empty one, leaves the subtype box empty.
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

// The spin box gets no range here, so Qt's default of 0 to 99 applies.
int CNewNodeDialog::getIndex() const
{
    return m_index->value();
}
