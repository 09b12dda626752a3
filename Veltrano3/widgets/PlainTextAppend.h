#pragma once

class QString;
class QTextEdit;

// Appends a paragraph holding the text as it is. QTextEdit::append guesses
// rich text, so a controller's output such as "<h1>…" or "<img …>" would be
// shown as markup; what a controller prints is always shown as plain text.
// Follows the end as append does when the view was at the end.
void appendPlainText(QTextEdit* edit, const QString& text);
