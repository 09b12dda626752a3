/*
 * Shows a node's value in a line edit that fills the widget, using two separate states: enabled
 * follows connection and readability, read-only follows the right to modify. The show functions
 * are the hooks through which QorSingleLineBase sets these states.
 */
#include "QorWidgets/classic/QorLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>

QorLabel::QorLabel(QWidget* parent)
    : QorSingleLineBase(parent, AlignLeft, new QLineEdit)
{
    setWindowTitle(QStringLiteral("QorLabel"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(QStringLiteral("string_label"));
    m_edit->setReadOnly(true);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The line edit was created without a parent; adding it to this layout makes the label its
    // owner.
    layout->addWidget(m_edit);
    set_qor_tooltip(QString());
    m_edit->setEnabled(false);
}

void QorLabel::set_qor_tooltip(QString tooltip)
{
    QorSingleLineBase::set_qor_tooltip(tooltip);
    m_edit->setToolTip(tooltip);
    setToolTip(tooltip);
}

void QorLabel::set_value_visible(bool visible)
{
    m_edit->setVisible(visible);
}

void QorLabel::showDisconnected()
{
    m_edit->setEnabled(false);
}

void QorLabel::showConnected()
{
    m_edit->setEnabled(true);
}

void QorLabel::showMissingNode()
{
    m_edit->setReadOnly(true);
}

void QorLabel::showUnreadable()
{
    m_edit->setEnabled(false);
}

void QorLabel::showEditable(bool editable)
{
    // Toggles read-only rather than enabled, so a value that may not be changed can still be
    // selected and copied.
    m_edit->setReadOnly(!editable);
}
