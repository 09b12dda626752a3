/*
 * Paints the line numbers beside a script editor, taking the position of each text block from the
 * editor so that numbers and text stay aligned.
 */
#include "QorWidgets/script/LineNumberArea.h"

#include "QorWidgets/script/QorSimpleScriptEditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

CLineNumberArea::CLineNumberArea(QorSimpleScriptEditor* editor)
    : QWidget(editor)
    , m_editor(editor)
{
}

QSize CLineNumberArea::sizeHint() const
{
    if (!m_editor)
        return QSize();
    // Keeps the present width; the width that the numbers need comes from calculateWidth().
    return QSize(width(), 0);
}

int CLineNumberArea::calculateWidth() const
{
    return m_editor ? m_editor->lineNumberAreaWidth() : 0;
}

void CLineNumberArea::zoomIn(int n)
{
    QFont f = font();
    // A step that would reach zero is ignored: at size 10, zoomOut(10) changes nothing, while
    // zoomOut(9) gives 1.
    const int size = f.pointSize() + n;
    if (size <= 0)
        return;
    f.setPointSize(size);
    setFont(f);
}

void CLineNumberArea::zoomOut(int n) { zoomIn(-n); }

void CLineNumberArea::paintEvent(QPaintEvent* event)
{
    if (!m_editor)
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Qt::lightGray);
    painter.setPen(Qt::black);
    const int lineHeight = fontMetrics().height();
    QTextBlock block = m_editor->firstVisibleBlock();
    // Block numbers start at 0, the displayed ones at 1.
    int number = block.blockNumber() + 1;
    int top = int(m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset()).top());
    int bottom = top + int(m_editor->blockBoundingRect(block).height());
    // With blocks 16 high from 0 and an area from 20 to 40, block 1 is skipped, 2 and 3 are drawn,
    // and block 4 at 48 ends the loop.
    while (block.isValid() && top <= area.bottom()) {
        if (block.isVisible() && bottom >= area.top())
            painter.drawText(0, top, width(), lineHeight, Qt::AlignRight, QString::number(number));
        block = block.next();
        top = bottom;
        bottom = top + int(m_editor->blockBoundingRect(block).height());
        // Hidden blocks are counted too, so the numbers after them stay right.
        ++number;
    }
}
