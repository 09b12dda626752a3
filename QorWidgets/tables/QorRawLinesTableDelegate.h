#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QStyledItemDelegate>

// Paints the type icons of the raw-lines table and edits coordinates with a
// C-locale double spin box and pens with a spin box from -1 (no pen) to 32.
class QORWIDGETS_EXPORT QorRawLinesTableDelegate : public QStyledItemDelegate
{
public:
    explicit QorRawLinesTableDelegate(QObject* parent = nullptr);
    ~QorRawLinesTableDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
