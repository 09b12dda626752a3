#include "QorWidgets/text/TextLog.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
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
// always current; only its layout waits.
class CLogLayoutBatch : public QObject
{
public:
    explicit CLogLayoutBatch(QTextEdit* edit) : QObject(edit), m_edit(edit)
    {
        setObjectName(QStringLiteral("logLayoutBatch"));
        edit->viewport()->installEventFilter(this);
    }
    // Goes with its edit, whose document is not laid out any more then.

    static CLogLayoutBatch* of(QTextEdit* edit)
    {
        auto* batch = edit->findChild<CLogLayoutBatch*>(QStringLiteral("logLayoutBatch"), Qt::FindDirectChildrenOnly);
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
    void followEnd() { m_followEnd = m_open; }

    void close()
    {
        m_closeQueued = false;
        if (!m_open)
            return;
        m_open = false;
        m_cursor.endEditBlock();
        m_cursor = QTextCursor();
        if (m_followEnd && m_edit)
            m_edit->ensureCursorVisible();
        m_followEnd = false;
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
    bool m_open = false;
    bool m_closeQueued = false;
    bool m_followEnd = false;
};

} // namespace

void appendPlainParagraph(QTextEdit* edit, const QString& text)
{
    QTextDocument* document = edit->document();
    CLogLayoutBatch::of(edit)->beforeChange();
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
    CLogLayoutBatch* batch = CLogLayoutBatch::of(edit);
    batch->beforeChange();
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    // Inside a batch the view scrolls once its lines are laid out.
    batch->followEnd();
}

void finishLogLayout(QTextEdit* edit)
{
    if (auto* batch = edit->findChild<CLogLayoutBatch*>(QStringLiteral("logLayoutBatch"), Qt::FindDirectChildrenOnly))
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
