/*
 * Both overrides work from the current cell: one opens its editor on a key press, the other picks
 * the next cell once an editor has closed.
 */
#include "QorWidgets/tables/QorEditWalkTableView.h"

#include <QKeyEvent>

void QorEditWalkTableView::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsEditable)) {
            edit(current, QAbstractItemView::EditKeyPressed, e);
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void QorEditWalkTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Other hints, such as the one for a cancelled edit, end the walk here.
    if (hint != QAbstractItemDelegate::SubmitModelCache || !model())
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // With three rows, (2, 1) is followed by (0, 2); after the last cell no valid index is left
    // and editing stops.
    QModelIndex next = model()->index(current.row() + 1, current.column());
    if (!next.isValid())
        next = model()->index(0, current.column() + 1);
    if (next.isValid()) {
        setCurrentIndex(next);
        edit(next);
    }
}
