/*
 * Sets up a text editor that takes focus by Tab or click and settles its write permission again
 * when flags change.
 */
#include "QorWidgets/classic/QorPlainTextEdit.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QTextEdit>

QorPlainTextEdit::QorPlainTextEdit(QWidget* parent)
    : QorTextEditorBase(parent, true)
{
    setFocusPolicy(Qt::StrongFocus);
}

void QorPlainTextEdit::flags_changed(uint)
{
    QorWidgets::runGuarded(this, "QorPlainTextEdit::flags_changed()", [&]() {
        const HController hc = m_controllerHandle;
        const HNodeObject node = QorClassic::findNode(hc, full_node_name());
        // A missing or unreadable node leaves the editable state as it was.
        if (node != -1 && ReadNode(hc, node) == 0)
            applyEditable(QorClassic::modifyAllowed(hc, node) && !m_readOnly);
        update();
    });
}
