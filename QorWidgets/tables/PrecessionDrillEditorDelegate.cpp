/*
 * Sets up a spin box for a cell, fills it from the index and writes the result back; the view
 * calls createEditor() first, then setEditorData(), and setModelData() on commit.
 */
#include "QorWidgets/tables/PrecessionDrillEditorDelegate.h"

#include "QorWidgets/tables/MyDoubleSpinBox.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

QSize CPrecessionDrillEditorDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // Three tenths are added to the text width, 100 becoming 130; multiplying first keeps the
    // integer division from giving 0.
    return QSize(width + width * 3 / 10, metrics.height());
}

QWidget* CPrecessionDrillEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex&) const
{
    auto* spinBox = new MyDoubleSpinBox(parent);
    if (auto* edit = spinBox->findChild<QLineEdit*>())
        edit->setValidator(new TLV_Common::CDoubleValidator(edit));
    spinBox->setLocale(QLocale::c());
    // Set before a value arrives: the spin box rounds to its decimals, and the default of two
    // would lose the third.
    spinBox->setDecimals(3);
    return spinBox;
}

void CPrecessionDrillEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
    if (!spinBox)
        return;
    // The range goes first, because setValue() clamps: under the default maximum of 99.99 a radius
    // of 250 would become 99.99.
    spinBox->setMinimum(index.data(Qt::UserRole + 1).toDouble());
    spinBox->setMaximum(index.data(Qt::UserRole + 2).toDouble());
    spinBox->setValue(index.data(Qt::EditRole).toDouble());
}

void CPrecessionDrillEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                  const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
    if (!spinBox)
        return;
    // Takes over text that is typed but not yet turned into a value.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

void CPrecessionDrillEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
