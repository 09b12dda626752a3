#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"

#include "Veltrano3/widgets/DoubleSpinBox.h"

CDoubleSpinBoxDelegate::CDoubleSpinBoxDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* CDoubleSpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                              const QModelIndex& /*index*/) const
{
    auto* editor = new CDoubleSpinBox(parent);
    editor->setDecimals(m_decimals);
    editor->setMinimum(m_minimum);
    editor->setMaximum(m_maximum);
    return editor;
}

void CDoubleSpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<CDoubleSpinBox*>(editor);
    if (!box)
        return;
    // Text that is no number reads as 0; the box clamps it into its range.
    box->setValue(index.model() ? index.model()->data(index, Qt::EditRole).toDouble() : 0.0);
}

void CDoubleSpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<CDoubleSpinBox*>(editor);
    if (!box || !model || !index.isValid() || index.row() < 0 || index.column() < 0)
        return;
    // Takes a value typed but not yet committed.
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
}

void CDoubleSpinBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex& /*index*/) const
{
    editor->setGeometry(option.rect);
}
