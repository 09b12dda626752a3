#pragma once

#include <QStyledItemDelegate>

// Paints a layer chooser row with its 48 x 16 layer icon right of the name.
class CVeLayersListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CVeLayersListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
