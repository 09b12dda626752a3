/*
 * Declares the cell delegate for a table with fixed column positions, which the two lists below
 * and the painting code rely on.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/MyDoubleSpinBox.h"

#include <QList>
#include <QStyledItemDelegate>

// Paints the type icons and edits the six values with spin boxes.
class QORWIDGETS_EXPORT QorRawDrillTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QorRawDrillTableDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The model's headers put X at 2 and PY at 7; if columns move there, these lists and the
    // literal 1 in paint() must follow.
    QList<int> m_editableColumns{2, 3, 4, 5, 6, 7};
    // Needs to be a subset of m_editableColumns. Columns 2 and 3 are left out and so get six
    // decimals and the wide range.
    QList<int> m_percentColumns{4, 5, 6, 7};
};
