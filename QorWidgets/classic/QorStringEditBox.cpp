/*
 * Sets up the shared editor in its read-only mode, starting without write access.
 */
#include "QorWidgets/classic/QorStringEditBox.h"

#include <QTextEdit>

QorStringEditBox::QorStringEditBox(QWidget* parent)
    : QorTextEditorBase(parent, false)
{
    // Stays so until the base's applyEditable(true) lifts it.
    m_text->setReadOnly(true);
}
