/*
 * Draws a byte array as hex and ASCII columns and lets the user overwrite it in place. Painting
 * and hit testing share the same column arithmetic, so both follow a change to the layout
 * constants. Key and mouse handlers work out a target nibble and leave clamping and scrolling to
 * setCursorPosition(). Typed characters pass through typeText() to overwrite(), which sets the
 * modified flag and emits the signal. setData() starts over with new content, a new reference copy
 * and the cursor at 0.
 */
#include "Veltrano3/views/HexEdit.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Columns in characters: address, two blanks, 16 x "xx ", one blank, ASCII.
constexpr int kAddressChars = 8;
constexpr int kHexStart = kAddressChars + 2;
// With 16 bytes per line the hex column starts at character 10, ASCII at 59, and a line is 75
// characters wide.
constexpr int kAsciiStart = kHexStart + CHexEdit::kBytesPerLine * 3 + 1;
constexpr int kLineChars = kAsciiStart + CHexEdit::kBytesPerLine;
constexpr int kMargin = 4;

// Gives 0 to 15 for upper and lower case digits, and -1 for other characters, which typeText()
// relies on.
int hexValue(QChar c)
{
    const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
    return digit;
}

} // namespace

CHexEdit::CHexEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    const QFontMetrics metrics(font);
    // At least 1, because visibleLines() and mousePressEvent() divide by these sizes.
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    m_lineHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    adjustScrollBar();
}

void CHexEdit::setData(const QByteArray& data)
{
    m_data = data;
    // Both arrays share their bytes until the first overwrite() detaches m_data, so the reference
    // keeps the loaded state.
    m_original = data;
    m_modified = false;
    m_cursor = 0;
    adjustScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void CHexEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    viewport()->update();
}

void CHexEdit::setHighlighting(bool highlighting)
{
    m_highlighting = highlighting;
    viewport()->update();
}

// Typing the old value back removes a byte's mark, while isModified() stays true. An index outside
// the data counts as unchanged.
bool CHexEdit::isByteChanged(int index) const
{
    return index >= 0 && index < m_data.size() && (index >= m_original.size() || m_data[index] != m_original[index]);
}

void CHexEdit::setCursorPosition(int nibble)
{
    // 16 bytes allow positions 0 to 31; empty data leaves just 0. Callers may pass targets beyond
    // either end.
    m_cursor = std::clamp(nibble, 0, std::max(0, int(m_data.size()) * 2 - 1));
    ensureCursorVisible();
    viewport()->update();
}

int CHexEdit::lineCount() const
{
    // Rounds up: 17 bytes take 2 lines, no bytes take 0.
    return (int(m_data.size()) + kBytesPerLine - 1) / kBytesPerLine;
}

int CHexEdit::visibleLines() const
{
    return std::max(1, (viewport()->height() - 2 * kMargin) / m_lineHeight);
}

int CHexEdit::hexColumnX(int column) const
{
    return kMargin + (kHexStart + column * 3) * m_charWidth - horizontalScrollBar()->value();
}

int CHexEdit::asciiColumnX(int column) const
{
    return kMargin + (kAsciiStart + column) * m_charWidth - horizontalScrollBar()->value();
}

void CHexEdit::adjustScrollBar()
{
    // 40 lines with 10 visible give the range 0 to 30, so the last line stops at the bottom edge.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visibleLines()));
    verticalScrollBar()->setPageStep(visibleLines());
    const int width = 2 * kMargin + kLineChars * m_charWidth;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void CHexEdit::ensureCursorVisible()
{
    const int line = m_cursor / 2 / kBytesPerLine;
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + visibleLines())
        bar->setValue(line - visibleLines() + 1);
}

void CHexEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    adjustScrollBar();
}

void CHexEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The cursor is painted only while the widget has focus, so gaining or losing it needs a
    // repaint.
    viewport()->update();
}

void CHexEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CHexEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.base());
    const QColor changed(255, 255, 153);
    const int first = verticalScrollBar()->value();
    // One line more than fits, so that a partly visible line at the bottom is drawn too.
    const int last = std::min(lineCount(), first + visibleLines() + 1);
    const int cursorByte = m_cursor / 2;
    for (int line = first; line < last; ++line) {
        const int top = kMargin + (line - first) * m_lineHeight;
        const int baseline = top + m_ascent;
        painter.setPen(colours.color(QPalette::Disabled, QPalette::Text));
        painter.drawText(kMargin - horizontalScrollBar()->value(), baseline,
                         QStringLiteral("%1").arg(line * kBytesPerLine, kAddressChars, 16, QLatin1Char('0')));
        for (int column = 0; column < kBytesPerLine; ++column) {
            const int index = line * kBytesPerLine + column;
            if (index >= m_data.size())
                break;
            // Unsigned, so that bytes from 0x80 up do not turn negative in the hex text and the
            // printable test.
            const auto byte = quint8(m_data[index]);
            const QRect hexCell(hexColumnX(column), top, 2 * m_charWidth, m_lineHeight);
            const QRect asciiCell(asciiColumnX(column), top, m_charWidth, m_lineHeight);
            // The order of painting matters: change colour first, cursor over it, text last.
            if (m_highlighting && isByteChanged(index)) {
                painter.fillRect(hexCell, changed);
                painter.fillRect(asciiCell, changed);
            }
            if (index == cursorByte && hasFocus()) {
                // The cursor fills its nibble or character in the active column and outlines the
                // same byte in the other one.
                const QRect nibble(hexCell.left() + (m_cursor % 2) * m_charWidth, top, m_charWidth, m_lineHeight);
                painter.fillRect(m_asciiArea ? asciiCell : nibble, colours.highlight());
                painter.drawRect((m_asciiArea ? hexCell : asciiCell).adjusted(0, 0, -1, -1));
            }
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(hexCell.left(), baseline,
                             QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')));
            const QChar shown = byte >= 0x20 && byte < 0x7f ? QChar(byte) : QLatin1Char('.');
            painter.drawText(asciiCell.left(), baseline, QString(shown));
        }
    }
}

void CHexEdit::overwrite(int byteIndex, char value)
{
    // Writing an equal value is no edit: it neither sets the modified flag nor emits
    // dataChanged().
    if (byteIndex < 0 || byteIndex >= m_data.size() || m_data[byteIndex] == value)
        return;
    m_data[byteIndex] = value;
    m_modified = true;
    emit dataChanged();
}

// False means the key was not used, and keyPressEvent() then hands it to the base class.
bool CHexEdit::typeText(const QString& text)
{
    if (text.size() != 1 || m_readOnly || m_data.isEmpty())
        return false;
    const QChar typed = text.at(0);
    const int byteIndex = m_cursor / 2;
    if (m_asciiArea) {
        if (typed.unicode() < 0x20 || typed.unicode() >= 0x7f)
            return false;
        overwrite(byteIndex, char(typed.unicode()));
        setCursorPosition((byteIndex + 1) * 2);
        return true;
    }
    const int digit = hexValue(typed);
    if (digit < 0)
        return false;
    const auto old = quint8(m_data[byteIndex]);
    // Replaces one half of the byte: typing a over 0x3c gives 0xac on the high nibble and 0x3a on
    // the low one.
    const quint8 value = m_cursor % 2 ? quint8((old & 0xf0) | digit) : quint8((old & 0x0f) | (digit << 4));
    overwrite(byteIndex, char(value));
    setCursorPosition(m_cursor + 1);
    return true;
}

void CHexEdit::keyPressEvent(QKeyEvent* event)
{
    const int step = m_asciiArea ? 2 : 1;
    const int line = kBytesPerLine * 2;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int target = m_cursor;
    switch (event->key()) {
    case Qt::Key_Left: target -= step; break;
    case Qt::Key_Right: target += step; break;
    case Qt::Key_Up: target -= line; break;
    case Qt::Key_Down: target += line; break;
    case Qt::Key_PageUp: target -= line * visibleLines(); break;
    case Qt::Key_PageDown: target += line * visibleLines(); break;
    // From nibble 70 Home goes to 64 and End to 95. With Ctrl they go to the ends of the data; End
    // aims one past the last nibble and is clamped.
    case Qt::Key_Home: target = ctrl ? 0 : target - target % line; break;
    case Qt::Key_End: target = ctrl ? int(m_data.size()) * 2 : target - target % line + line - 1; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_asciiArea = !m_asciiArea;
        setCursorPosition(m_cursor - m_cursor % 2);
        return;
    default:
        if (!typeText(event->text()))
            QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Clamping at the end of the data can leave the cursor on a low nibble, so ASCII moves are
    // brought back to the start of a byte.
    if (m_asciiArea)
        target -= target % 2;
    setCursorPosition(target);
}

void CHexEdit::mousePressEvent(QMouseEvent* event)
{
    const int line = verticalScrollBar()->value() + (event->pos().y() - kMargin) / m_lineHeight;
    const int x = event->pos().x();
    int byteInLine = -1;
    bool ascii = false;
    int nibble = 0;
    if (x >= asciiColumnX(0)) {
        byteInLine = (x - asciiColumnX(0)) / m_charWidth;
        ascii = true;
    } else if (x >= hexColumnX(0)) {
        const int chars = (x - hexColumnX(0)) / m_charWidth;
        byteInLine = chars / 3;
        // A hex cell is three characters wide, and its trailing blank counts as the low nibble.
        // With 8 pixel characters, a click 35 pixels into the column hits character 4: byte 1, low
        // nibble.
        nibble = std::min(1, chars % 3);
    }
    // The blank just before the ASCII column works out as byte 16 and is passed to the base class
    // like a click on the addresses.
    if (byteInLine < 0 || byteInLine >= kBytesPerLine || line < 0)
        return QAbstractScrollArea::mousePressEvent(event);
    m_asciiArea = ascii;
    setCursorPosition((line * kBytesPerLine + byteInLine) * 2 + (ascii ? 0 : nibble));
}
