/*
 * Places items from left to right and starts a new line when the next one does not fit. One
 * routine, arrange(), serves both heightForWidth(), which only measures, and setGeometry(), which
 * also moves the items. Empty items take neither room nor a gap. The layout owns its items until
 * takeAt() hands one over to the caller.
 */
#include "Veltrano3/widgets/WrappingRowLayout.h"

#include <QWidget>

CWrappingRowLayout::CWrappingRowLayout(QWidget* parent)
    : QLayout(parent)
{
}

CWrappingRowLayout::~CWrappingRowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CWrappingRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int CWrappingRowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* CWrappingRowLayout::itemAt(int index) const
{
    // value() yields null for an index out of range, which is how callers walking a layout find
    // its end.
    return m_items.value(index);
}

QLayoutItem* CWrappingRowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations CWrappingRowLayout::expandingDirections() const
{
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty() && (item->expandingDirections() & Qt::Horizontal))
            return Qt::Horizontal;
    return {};
}

int CWrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize CWrappingRowLayout::minimumSize() const
{
    // As narrow as the widest item: the others go onto lines of their own.
    QSize size(0, 0);
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint().expandedTo(item->minimumSize()));
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize CWrappingRowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    // Three shown items of 50 with a spacing of 6 need 150 + 12 = 162 plus margins. A negative
    // spacing counts as 0.
    return QSize(width + qMax(0, shown - 1) * qMax(0, spacing()) + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

void CWrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void CWrappingRowLayout::setShownWidth(int width)
{
    // The same width again causes no new layout pass.
    if (width == m_shownWidth)
        return;
    m_shownWidth = width;
    invalidate();
}

int CWrappingRowLayout::arrange(const QRect& rect, bool place) const
{
    // With a shown width of 400 and an area starting at 20, lines are at most 360 wide. A shown
    // width of 0 or less sets no limit.
    QRect area = rect.marginsRemoved(contentsMargins());
    // The room right of the row is taken to be as wide as the room left of it.
    if (m_shownWidth > 0)
        area.setWidth(qMin(area.width(), m_shownWidth - 2 * area.x()));
    const int gap = qMax(0, spacing());
    int y = area.y();
    QList<QLayoutItem*> line;
    int used = 0;
    int lineHeight = 0;
    // Each line is as high as its highest item, the others centred in it;
    // what the line leaves free goes to the items that grow sideways, as in
    // a row of one line.
    const auto endLine = [&] {
        if (place) {
            int growing = 0;
            for (const QLayoutItem* item : line)
                growing += (item->expandingDirections() & Qt::Horizontal) ? 1 : 0;
            int extra = qMax(0, area.width() - used);
            int x = area.x();
            for (QLayoutItem* item : line) {
                QSize size = item->sizeHint().expandedTo(item->minimumSize());
                if (growing > 0 && (item->expandingDirections() & Qt::Horizontal)) {
                    // Dividing by the items still to come loses no pixel to rounding: 10 spare
                    // pixels for three items are shared out as 3, 3 and 4.
                    const int share = extra / growing--;
                    size.rwidth() += share;
                    extra -= share;
                }
                // The maximum is applied after the share, and what a capped item cannot use is not
                // passed on to the others.
                size = size.boundedTo(item->maximumSize());
                item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
                x += size.width() + gap;
            }
        }
        y += lineHeight + gap;
        line.clear();
        used = 0;
        lineHeight = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        // With 150 used, a gap of 6 and an item of 50, 206 exceeds an area of 200 and a new line
        // begins. An item wider than the area still gets placed, alone at the start of a line.
        const int width = line.isEmpty() ? size.width() : used + gap + size.width();
        if (!line.isEmpty() && width > area.width())
            endLine();
        // Worked out again because endLine may just have emptied the line.
        used = line.isEmpty() ? size.width() : used + gap + size.width();
        lineHeight = qMax(lineHeight, size.height());
        line.append(item);
    }
    if (!line.isEmpty())
        endLine();
    const QMargins margins = contentsMargins();
    // Each line adds a gap below itself, so the last one is taken off: two lines of 20 with a gap
    // of 6 give 46. With no items shown, qMax keeps that from going negative and only the margins
    // remain.
    return qMax(area.y(), y - gap) - area.y() + margins.top() + margins.bottom();
}
