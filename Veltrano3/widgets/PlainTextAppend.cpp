/*
 * Appends text through a cursor of its own instead of the edit's, whose selection is not used.
 */
#include "Veltrano3/widgets/PlainTextAppend.h"

#include <QScrollBar>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void appendPlainText(QTextEdit* edit, const QString& text)
{
    if (!edit)
        return;
    QScrollBar* bar = edit->verticalScrollBar();
    // Checked before inserting, since new text raises the bar's maximum.
    const bool atEnd = !bar || bar->value() >= bar->maximum();
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    if (!edit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    if (atEnd && bar)
        bar->setValue(bar->maximum());
}
