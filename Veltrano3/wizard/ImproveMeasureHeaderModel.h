#pragma once

#include "Veltrano3/interfaces/IFixedRows.h"
#include "Veltrano3/interfaces/IScanfieldCorrectionGridData.h"
#include "Veltrano3/interfaces/ISelectedColumn.h"

#include <QAbstractTableModel>

// The frozen rows above the improve grid: the X position of every grid
// column over its dx and dy columns, then the "dx"/"dy" captions; the
// selected column is bold.
class CImproveMeasureHeaderModel : public QAbstractTableModel,
                                   public IFixedRows,
                                   public ISelectedColumn,
                                   public IScanfieldCorrectionGridData
{
    Q_OBJECT
    Q_INTERFACES(IFixedRows ISelectedColumn IScanfieldCorrectionGridData)

public:
    explicit CImproveMeasureHeaderModel(QObject* parent = nullptr);

    int getFixedRows() const override;
    void setFixedRows(int rows) override;
    int getSelectedColumn() const override;
    void setSelectedColumn(int column) override;
    int getDimension() const override;
    // Resets the model, so that a shown overlay takes the new column count; a
    // dimension outside 2..1001 is refused.
    void setDimension(int dimension) override;
    float getGridSize() const override;
    void setGridSize(float gridSize) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_fixedRows = 1;
    int m_selectedColumn = -1;
    int m_dimension = 57;
    float m_gridSize = 100.0f;
    float m_spacing = 100.0f / 56.0f;
    int m_centre = 28;
};
