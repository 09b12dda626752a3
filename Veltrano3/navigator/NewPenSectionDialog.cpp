/*
 * Builds a small form with one editable box for the section of a pen. setPen() shows the pen's
 * name or, given null, an error with the box and OK disabled; setPenSections() fills the box, and
 * getPenSection() returns the choice. The two setters can be called in either order.
 */
#include "Veltrano3/navigator/NewPenSectionDialog.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/CreationDialogLayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Uses the translation context "FNewPenSectionDialog", while tr() in setPen() uses the class name
// as context.
QString formText(const char* text)
{
    return QCoreApplication::translate("FNewPenSectionDialog", text);
}

} // namespace

CNewPenSectionDialog::CNewPenSectionDialog(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* vertical =
        CreationDialogLayout::begin(this, "FNewPenSectionDialog", 318, 124, formText("New Pen Section"));
    CreationDialogLayout::addLine(vertical, formText("Create new pen section in pen:"), "lab_Description");
    m_penName = CreationDialogLayout::addLine(vertical, QStringLiteral("TextLabel"), "lab_PenName");
    QFormLayout* form = CreationDialogLayout::addForm(vertical, QFrame::StyledPanel, 0);
    QWidget* frame = form->parentWidget();
    auto* typeLabel = new QLabel(formText("Type"), frame);
    typeLabel->setObjectName(QStringLiteral("lab_DeviceType"));
    m_section = new QComboBox(frame);
    m_section->setObjectName(QStringLiteral("cbo_DeviceType"));
    // A section the default pen lacks can still be typed.
    m_section->setEditable(true);
    form->addRow(typeLabel, m_section);
    QDialogButtonBox* buttons = CreationDialogLayout::finish(this, vertical);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    setTabOrder(m_section, buttons);
    QMetaObject::connectSlotsByName(this);
}

void CNewPenSectionDialog::setPen(TLV_CAL::CAbstractNode* pen)
{
    m_Pen = pen;
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;");
    // Needed for the indent and the red colour, which are written as markup.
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
    // Compares by character code: "Tip" comes before "body", since capitals sort before small
    // letters.
    sorted.sort(Qt::CaseSensitive);
    // A new list replaces an earlier one instead of adding to it.
    m_section->clear();
    m_section->addItems(sorted);
}

// Typed text counts as well as a listed entry; " tip " gives "tip", and blanks alone give an empty
// string.
QString CNewPenSectionDialog::getPenSection() const
{
    return m_section->currentText().trimmed();
}
