#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace TLV_CAL {
class CAbstractNode;
class CVariableNode;
} // namespace TLV_CAL

// The inspector's value editors: one editor per variable type, filled from
// the node; the edited value goes to the model, whose setData makes the undo
// command. Colours, TEXT and BIN values are edited in windows of their own,
// which write when they are hidden.
class CVariableNodeEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CVariableNodeEditorDelegate(QObject* parent = nullptr);
    ~CVariableNodeEditorDelegate() override;

    bool eventFilter(QObject* object, QEvent* event) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Editors filled from the typed value in createEditor keep it: the value
    // text of a REAL carries six decimals only.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Windows keep their own size; they only move next to the cell.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

public slots:
    void onInspectedNodeChanged(TLV_CAL::CAbstractNode* currentNode, TLV_CAL::CAbstractNode* previousNode);
    void onComboBoxItemActivated(const QString& item);

private:
    // The modifiable variable of a value cell, or null.
    TLV_CAL::CVariableNode* editableNode(const QModelIndex& index) const;
    QWidget* createBooleanEditor(QWidget* parent, TLV_CAL::CVariableNode* node) const;
    void setModelDataFromComboBox(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    QPointer<TLV_CAL::CAbstractNode> m_inspectedNode;
};
