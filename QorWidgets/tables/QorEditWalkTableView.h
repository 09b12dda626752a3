#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QAbstractItemDelegate>
#include <QTableView>

// A table edited cell after cell from the keyboard: Enter starts editing the
// current cell, and a committed edit moves on to the cell below, from the last
// row to the top of the next column.
class QORWIDGETS_EXPORT QorEditWalkTableView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
};
