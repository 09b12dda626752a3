#pragma once

#include "Veltrano3/wizard/ParabolaRowsTableModel.h"

#include <QPair>
#include <QString>
#include <QVector>

// The controller's Z mapping: per row a light-path length and the focus
// translator computed for it, both correctable by the operator, with each
// row's deviation from a parabola fitted over (length, translator). Reads
// and writes the Z-mapping text that the controller keeps.
class CZMappingTableModel : public CParabolaRowsTableModel
{
    Q_OBJECT
public:
    explicit CZMappingTableModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void fromText(const QString& text);
    QString toText() const;
    void clear();
    void updateRegression();
};
