#pragma once

#include <QStyledItemDelegate>

// Edits a table cell with a numeric spin box of fixed decimals and range.
class CDoubleSpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CDoubleSpinBoxDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // Arrow keys and the wheel move between cells: a measured value changes
    // only by what the user types or by a click on the box's own arrows.
    bool eventFilter(QObject* object, QEvent* event) override;

public:

    int m_decimals = 3;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};
