/*
 * Changes only the icon's side and size in a copy of the row's option, and leaves check box, text
 * and selection to the standard painting.
 */
#include "Veltrano3/editor/VeLayersListDelegate.h"

CVeLayersListDelegate::CVeLayersListDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

void CVeLayersListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem rowOption(option);
    rowOption.decorationPosition = QStyleOptionViewItem::Right;
    rowOption.decorationSize = QSize(48, 16);
    QStyledItemDelegate::paint(painter, rowOption, index);
}
