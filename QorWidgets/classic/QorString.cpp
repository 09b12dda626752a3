/*
 * Lays out a label, a line edit, a unit label and a set button in a row and adapts them to the
 * state of the connection. The base class drives the access to the node's value and calls the show
 * methods here, which enable, lock or hide the children. A value that may not be changed makes the
 * edit read-only, so its text stays legible, while a lost connection or a failed read disables it.
 */
#include "QorWidgets/classic/QorString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

QorString::QorString(QWidget* parent)
    : QorSingleLineBase(parent, AlignHCenter, new QLineEdit)
    , m_label(new QLabel(this))
    , m_unitLabel(new QLabel(this))
    , m_button(new QPushButton(this))
{
    setWindowTitle(QStringLiteral("QorString"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setObjectName(QStringLiteral("string_label"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setObjectName(QStringLiteral("string_lineedit"));
    m_edit->setReadOnly(true);
    m_unitLabel->setObjectName(QStringLiteral("string_unit_label"));
    m_unitLabel->setAlignment(Qt::AlignCenter);
    m_button->setObjectName(QStringLiteral("string_set_btn"));
    m_button->setText(m_buttonLabel);
    m_button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(m_unitLabel);
    layout->addWidget(m_button);
    // These setters write to the labels, so they can run only after both exist.
    set_qor_node_unit(QStringLiteral("node_unit"));
    set_qor_node_label(QStringLiteral("node_label"));
    set_qor_tooltip(QString());
    setChildrenEnabled(false);
    m_button->setEnabled(false);
    // The button shares the base class's slot with Return, so both take the same path to the node.
    connect(m_button, &QPushButton::clicked, this, &QorString::set_button_clicked);
}

void QorString::set_qor_tooltip(QString tooltip)
{
    QorSingleLineBase::set_qor_tooltip(tooltip);
    for (QWidget* child : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_button),
                           static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_unitLabel)})
        child->setToolTip(tooltip);
    setToolTip(tooltip);
}

void QorString::set_qor_node_label(QString label)
{
    QorSingleLineBase::set_qor_node_label(label);
    m_label->setText(label);
}

void QorString::set_qor_node_unit(QString unit)
{
    QorSingleLineBase::set_qor_node_unit(unit);
    m_unitLabel->setText(unit);
}

void QorString::setLabelVisible(bool visible)
{
    m_labelVisible = visible;
    m_label->setVisible(visible);
}

void QorString::setValueVisible(bool visible)
{
    m_valueVisible = visible;
    m_edit->setVisible(visible);
}

void QorString::setUnitVisible(bool visible)
{
    m_unitVisible = visible;
    m_unitLabel->setVisible(visible);
}

void QorString::setSetButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    m_button->setVisible(visible);
}

void QorString::setSetButtonLabel(QString label)
{
    m_buttonLabel = label;
    m_button->setText(label);
}

void QorString::setChildrenEnabled(bool enabled)
{
    m_label->setEnabled(enabled);
    m_edit->setEnabled(enabled);
    m_unitLabel->setEnabled(enabled);
}

void QorString::showDisconnected()
{
    m_label->setText(m_nodeLabel);
    setChildrenEnabled(false);
    m_button->setEnabled(false);
    m_button->hide();
}

void QorString::showConnected()
{
    m_label->setText(m_nodeLabel);
    // This runs before the node is looked up; showMissingNode, showUnreadable or showEditable then
    // settles the state of edit and button.
    setChildrenEnabled(true);
}

void QorString::showMissingNode()
{
    m_edit->setReadOnly(true);
    m_button->setEnabled(false);
    m_button->hide();
}

void QorString::showUnreadable()
{
    setChildrenEnabled(false);
    m_button->setEnabled(false);
    m_button->hide();
}

void QorString::showNodeRead(HController hc, HNodeObject node)
{
    // A unit set on the widget wins, and the node's own is then not asked for.
    if (!m_nodeUnit.isEmpty()) {
        m_unitLabel->setText(m_nodeUnit);
        return;
    }
    int length = 0;
    // On failure the label keeps its present text.
    if (GetUnitLen(hc, node, &length) != 0 || length < 0)
        return;
    // One byte more than the reported length holds the terminator: a length of 3 gives 4 bytes,
    // and a length of 0 still gives a valid empty string.
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (GetUnit(hc, node, buffer.data(), length + 1) != 0)
        return;
    // Ends the string even if the call filled the whole buffer.
    buffer.back() = '\0';
    m_unitLabel->setText(QString::fromUtf8(buffer.data()));
}

void QorString::showEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
    m_button->setEnabled(editable);
    // The button shows only if writing is allowed and the property asks for it; m_buttonVisible
    // itself is not changed here, so the choice outlasts a reconnect.
    m_button->setVisible(editable && m_buttonVisible);
}
