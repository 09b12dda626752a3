#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QString>

class QPushButton;
class QTextEdit;
class QWidget;

namespace QorWidgets {

// Appends the text as a new paragraph, literally: outside text never becomes markup.
QORWIDGETS_EXPORT void appendPlainParagraph(QTextEdit* edit, const QString& text);
// Removes the oldest lines beyond maxLines (nothing when it is 0 or less) and
// leaves the cursor at the end.
QORWIDGETS_EXPORT void trimToLastLines(QTextEdit* edit, int maxLines);
// Moves the view's cursor to the end, as trimToLastLines does after a trim.
QORWIDGETS_EXPORT void followLogEnd(QTextEdit* edit);
// Joins the changes that follow into one edit block at once (not only from
// the second change of this pass on); finishLogLayout closes it.
QORWIDGETS_EXPORT void beginLogBatch(QTextEdit* edit);
// Lays out at once what the two above added in this pass of the event loop
// (they otherwise wait for the next pass); call it before the document is
// cleared or replaced.
QORWIDGETS_EXPORT void finishLogLayout(QTextEdit* edit);
// The collapse button's arrow faces, "up" or "down".
QORWIDGETS_EXPORT QString collapseArrowSheet(const char* arrow);
// Shows or hides the log's text and turns the button's arrow to match.
QORWIDGETS_EXPORT void toggleCollapsed(QPushButton* button, QWidget* text);

} // namespace QorWidgets
