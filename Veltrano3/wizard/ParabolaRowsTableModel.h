#pragma once

#include <QAbstractTableModel>
#include <QPair>
#include <QVector>

// Rows of two values with a parabola fitted over chosen points: the common
// part of the focus and Z-mapping tables.
class CParabolaRowsTableModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;

    double regressionAt(double x) const;
    bool isRegressionValid() const { return m_regressionValid; }
    QVector<double> coefficients() const { return m_coefficients; }
    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

protected:
    CParabolaRowsTableModel(int columnCount, QObject* parent);

    // Fits a parabola over `points`; the fit is invalid when that fails.
    void fitParabola(const QVector<QPair<double, double>>& points);
    // Removes every row; an empty table has no fit, whatever the rows had.
    void removeAllRows();

    int m_columnCount;
    int m_count = 0;
    bool m_modified = false;
    QVector<QPair<double, double>> m_rows;
    QVector<double> m_coefficients;
    bool m_regressionValid = false;
};
