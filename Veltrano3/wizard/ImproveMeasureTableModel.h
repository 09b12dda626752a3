#pragma once

#include "Veltrano3/interfaces/IFixedRows.h"
#include "Veltrano3/interfaces/IScanfieldCorrectionGridData.h"
#include "Veltrano3/wizard/ImproveGrid.h"

#include <QAbstractTableModel>
#include <QChar>
#include <QPointer>

namespace TLV_CAL {
class CAbstractSystemController;
}

// The measured deltas of the improve test mark for the grid table: below the
// fixed rows one table row per grid row (top grid row first) and a dx and a
// dy column per grid column. Reads and writes the Zed and the grid CSV file.
class CImproveMeasureTableModel : public QAbstractTableModel, public IFixedRows, public IScanfieldCorrectionGridData
{
    Q_OBJECT
    Q_INTERFACES(IFixedRows IScanfieldCorrectionGridData)

public:
    explicit CImproveMeasureTableModel(TLV_CAL::CAbstractSystemController* controller, QObject* parent = nullptr);

    int getFixedRows() const override;
    void setFixedRows(int rows) override;

    int getDimension() const override;
    // A dimension outside 2..1001 is refused and changes nothing.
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
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    bool isDataModified() const;
    void setDataModified(bool modified);
    void resetGrid();

    // A copy of the grid for a writer on another thread.
    const CImproveGrid& grid() const { return m_grid; }

    // Each returns true on success; a failure is reported with the file name.
    // A file that is not read keeps the grid as it was.
    bool saveDataToZedFile(const QString& path);
    bool loadDataFromZedFile(const QString& path);
    bool exportDataToCsvFile(const QString& path, bool reverse);
    bool importDataFromCsvFile(const QString& path, bool reverse);

signals:
    void dataModifiedChanged();

private:
    void updateDerived();
    void reportFailure(const QString& method, const QString& cause, const QString& remedy = QString());
    void reportFileFailure(const QString& method, const QString& path, const QString& cause);

    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    int m_fixedRows = 1;
    float m_spacing = 0.0f;
    int m_centre = 0;
    CImproveGrid m_grid;
    bool m_dataModified = false;
    QChar m_valueSeparator = QLatin1Char(';');
};
