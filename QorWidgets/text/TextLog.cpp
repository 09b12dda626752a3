#include "QorWidgets/text/TextLog.h"

#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace QorWidgets {

void appendPlainParagraph(QTextEdit* edit, const QString& text)
{
    QTextDocument* document = edit->document();
    QTextCursor append(document);
    append.movePosition(QTextCursor::End);
    // Log lines run left to right. Saying so spares the layout a scan of every
    // line's text for its direction whenever the log changes.
    QTextBlockFormat format = append.blockFormat();
    format.setLayoutDirection(Qt::LeftToRight);
    if (document->isEmpty())
        append.setBlockFormat(format);
    else
        append.insertBlock(format);
    append.insertText(text);
}

void trimToLastLines(QTextEdit* edit, int maxLines)
{
    QTextDocument* document = edit->document();
    const int lines = document->blockCount();
    if (maxLines <= 0 || lines <= maxLines)
        return;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, lines - maxLines);
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
}

QString collapseArrowSheet(const char* arrow)
{
    return QStringLiteral("QPushButton { border: none; border-color: rgb(255, 65, 246); "
                          "background-image: url(:/arrow_%1.png); }\n"
                          "QPushButton:focus { border: none; border-color: rgb(255, 65, 246); "
                          "background-image: url(:/arrow_%1_hover.png); }\n"
                          "QPushButton:hover { border: none; border-color: rgb(255, 65, 246); "
                          "background-image: url(:/arrow_%1_hover.png); }\n"
                          "QPushButton:pressed { border: none; border-color: rgb(255, 65, 246); "
                          "background-image: url(:/arrow_%1_pressed.png); }")
        .arg(QLatin1String(arrow));
}

void toggleCollapsed(QPushButton* button, QWidget* text)
{
    const bool show = text->isHidden();
    button->setStyleSheet(collapseArrowSheet(show ? "up" : "down"));
    text->setVisible(show);
}

} // namespace QorWidgets
