/*
 * Moves the current row up or down by inserting a copy and removing the original, with checks that
 * tell whether a move is possible.
 */
#include "Veltrano3/widgets/ExtendedListView.h"

#include <QMap>
#include <QVariant>

CExtendedListView::CExtendedListView(QWidget* parent)
    : QListView(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CExtendedListView"));
    resize(400, 300);
    setWindowTitle(tr("Extended List View"));
    QMetaObject::connectSlotsByName(this);
}

int CExtendedListView::rowCount() const
{
    // Counts the rows beside the current item; without a model there are none.
    return model() ? model()->rowCount(currentIndex().parent()) : 0;
}

bool CExtendedListView::canMoveCurrentItemUp() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() > 0;
}

bool CExtendedListView::canMoveCurrentItemDown() const
{
    const QModelIndex current = currentIndex();
    // With three rows, rows 0 and 1 can move down and row 2 cannot.
    return current.isValid() && current.row() < rowCount() - 1;
}

bool CExtendedListView::hasCurrentItem() const
{
    return currentIndex().isValid() && rowCount() > 0;
}

void CExtendedListView::moveCurrentItemDown()
{
    if (canMoveCurrentItemDown())
        moveCurrentItem(1);
}

void CExtendedListView::moveCurrentItemUp()
{
    if (canMoveCurrentItemUp())
        moveCurrentItem(-1);
}

void CExtendedListView::moveCurrentItem(int direction)
{
    QAbstractItemModel* itemModel = model();
    const QModelIndex current = currentIndex();
    const QModelIndex parent = current.parent();
    const int row = current.row();
    const QMap<int, QVariant> data = itemModel->itemData(current);
    // A copy goes below the next row (down) or above the previous one (up);
    // then the original row goes.
    const int target = direction > 0 ? row + 2 : row - 1;
    // Moving B down in A, B, C inserts at 3 and gives A, B, C, B; removing row 1 leaves A, C, B.
    itemModel->insertRow(target, parent);
    const QModelIndex moved = itemModel->index(target, 0, parent);
    if (!moved.isValid())
        return;
    itemModel->setItemData(moved, data);
    if (direction > 0) {
        // Selected before the removal, which shifts the copy up by one; the view's current index
        // follows that shift, the local one would not.
        setCurrentIndex(moved);
        itemModel->removeRow(row, parent);
    } else {
        // The insertion above pushed the original down by one.
        itemModel->removeRow(row + 1, parent);
        // Here the removed row lies below the copy, so its index still holds.
        setCurrentIndex(moved);
    }
}
