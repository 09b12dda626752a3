/*
 * Edits a node's value in a line edit whose enabled state alone tells whether typing is possible.
 * The hooks called by QorSingleLineBase disable it without a usable node, and flags_changed()
 * checks the rights again later.
 */
#include "QorWidgets/classic/QorLineEdit.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QLineEdit>

QorLineEdit::QorLineEdit(QWidget* parent)
    : QorSingleLineBase(parent, AlignLeft, new QLineEdit)
{
    setWindowTitle(QStringLiteral("QorString"));
    // The outer widget refuses focus and the inner edit takes it, so tabbing stops once per
    // widget.
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(QStringLiteral("string_lineedit"));
    m_edit->setFocusPolicy(Qt::StrongFocus);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_edit);
    set_qor_tooltip(QString());
    // Stays disabled until showEditable() or flags_changed() finds the node writable.
    m_edit->setEnabled(false);
}

void QorLineEdit::set_qor_tooltip(QString tooltip)
{
    QorSingleLineBase::set_qor_tooltip(tooltip);
    m_edit->setToolTip(tooltip);
    setToolTip(tooltip);
}

void QorLineEdit::set_value_visible(bool visible)
{
    m_edit->setVisible(visible);
}

// The passed flags are ignored; the rights are read again from the node. If the node is not found
// or ReadNode() fails, the enabled state stays as it was.
void QorLineEdit::flags_changed(uint)
{
    QorWidgets::runGuarded(this, "QorLineEdit::flags_changed()", [&]() {
        const HController hc = m_controllerHandle;
        const HNodeObject node = QorClassic::findNode(hc, full_node_name());
        if (node != -1 && ReadNode(hc, node) == 0)
            m_edit->setEnabled(QorClassic::modifyAllowed(hc, node) && !m_readOnly);
        update();
    });
}

void QorLineEdit::showDisconnected()
{
    m_edit->setEnabled(false);
}

void QorLineEdit::showMissingNode()
{
    m_edit->setEnabled(false);
}

void QorLineEdit::showUnreadable()
{
    m_edit->setEnabled(false);
}

void QorLineEdit::showEditable(bool editable)
{
    // Disables the edit instead of making it read-only as QorLabel does, so it takes no focus
    // either.
    m_edit->setEnabled(editable);
}
