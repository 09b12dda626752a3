#include "QorWidgets/text/TextLog.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace QorWidgets {

namespace {

// Lines added in one pass of the event loop are laid out together. Every
// removal at the top makes the layout move all following lines, so a burst
// laid out line by line would cost the whole log per line. The first change
// of a pass goes straight through; later ones join one edit block, which the
// next pass (or a paint or clear before it) closes. The text itself is
// always current; only its layout, the view's cursor and its scrolling wait.
class CLogLayoutBatch : public QObject
{
public:
    explicit CLogLayoutBatch(QTextEdit* edit) : QObject(edit), m_edit(edit)
    {
        setObjectName(QStringLiteral("logLayoutBatch"));
        edit->viewport()->installEventFilter(this);
    }
    // Goes with its edit, whose document is not laid out any more then.

    static CLogLayoutBatch* existing(QTextEdit* edit)
    {
        return edit->findChild<CLogLayoutBatch*>(QStringLiteral("logLayoutBatch"), Qt::FindDirectChildrenOnly);
    }
    static CLogLayoutBatch* of(QTextEdit* edit)
    {
        CLogLayoutBatch* batch = existing(edit);
        return batch ? batch : new CLogLayoutBatch(edit);
    }

    // Before a change of the document.
    void beforeChange()
    {
        if (m_closeQueued) {
            if (!m_open) {
                m_cursor = QTextCursor(m_edit->document());
                m_cursor.beginEditBlock();
                m_open = true;
            }
            return;
        }
        m_closeQueued = true;
        QMetaObject::invokeMethod(this, [this]() { close(); }, Qt::QueuedConnection);
    }
    // A cursor at the end of the document, kept from line to line: a cursor
    // moved there afresh lays out the line it starts from first.
    QTextCursor& end()
    {
        QTextDocument* document = m_edit->document();
        if (m_end.isNull() || m_end.document() != document) {
            m_end = QTextCursor(document);
            m_end.movePosition(QTextCursor::End);
        } else if (!m_end.atEnd()) {
            m_end.setPosition(document->characterCount() - 1);
        }
        return m_end;
    }

    // The view's cursor goes to the end and the view follows it: at once, or
    // inside a batch once its lines are laid out.
    void moveViewToEnd()
    {
        if (m_open) {
            m_followEnd = true;
            return;
        }
        QTextCursor cursor(m_edit->document());
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
    }

    void close()
    {
        m_closeQueued = false;
        if (!m_open)
            return;
        m_open = false;
        m_cursor.endEditBlock();
        m_cursor = QTextCursor();
        const bool followEnd = m_followEnd;
        m_followEnd = false;
        if (followEnd && m_edit) {
            moveViewToEnd();
            m_edit->ensureCursorVisible();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            close();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QTextEdit> m_edit;
    QTextCursor m_cursor;
    QTextCursor m_end;
    bool m_open = false;
    bool m_closeQueued = false;
    bool m_followEnd = false;
};

} // namespace

void appendPlainParagraph(QTextEdit* edit, const QString& text)
{
    QTextDocument* document = edit->document();
    CLogLayoutBatch* batch = CLogLayoutBatch::of(edit);
    batch->beforeChange();
    QTextCursor& append = batch->end();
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
    CLogLayoutBatch* batch = CLogLayoutBatch::of(edit);
    batch->beforeChange();
    // Found by number in the document's block map, not walked to line by line.
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(lines - maxLines).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    batch->moveViewToEnd();
}

void followLogEnd(QTextEdit* edit)
{
    CLogLayoutBatch::of(edit)->moveViewToEnd();
}

void beginLogBatch(QTextEdit* edit)
{
    CLogLayoutBatch* batch = CLogLayoutBatch::of(edit);
    // The first call of a pass only queues the batch's end; the second opens it.
    batch->beforeChange();
    batch->beforeChange();
}

void finishLogLayout(QTextEdit* edit)
{
    if (CLogLayoutBatch* batch = CLogLayoutBatch::existing(edit))
        batch->close();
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
