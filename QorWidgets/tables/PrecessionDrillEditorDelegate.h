/*
 * Declares a table delegate that adds no state of its own: what an editor shows comes from the
 * roles of the index, and the typed number goes back through the model's setData(), so one
 * instance can serve several columns.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QStyledItemDelegate>

// Edits a precession-drill cell in a C-locale spin box bounded by the
// column's range.
class QORWIDGETS_EXPORT CPrecessionDrillEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
