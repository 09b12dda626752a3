/*
 * Supplies the flat table shape and the quadratic fit that derived models build on. fitParabola
 * stores the coefficients and whether the fit succeeded, and regressionAt evaluates them.
 * removeAllRows drops rows and fit together.
 */
#include "Veltrano3/wizard/ParabolaRowsTableModel.h"

#include "TLV_Common/util/MathUtil.h"

CParabolaRowsTableModel::CParabolaRowsTableModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columnCount(columnCount)
{
}

int CParabolaRowsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CParabolaRowsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QModelIndex CParabolaRowsTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

double CParabolaRowsTableModel::regressionAt(double x) const
{
    if (!m_regressionValid || m_coefficients.size() < 3)
        return 0.0;
    // Coefficients are stored with the lowest power first: {1, 2, 3} at x = 2 gives 3*4 + 2*2 + 1
    // = 17.
    return m_coefficients.at(2) * x * x + m_coefficients.at(1) * x + m_coefficients.at(0);
}

void CParabolaRowsTableModel::fitParabola(const QVector<QPair<double, double>>& points)
{
    m_coefficients.clear();
    m_regressionValid = TLV_Common::CMathUtil::calcRegression(points, 2, m_coefficients, false) == 0;
}

void CParabolaRowsTableModel::removeAllRows()
{
    // An empty table would announce the rows 0 to -1, a range beginRemoveRows doesn't accept.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    m_count = 0;
    m_coefficients.clear();
    m_regressionValid = false;
    endRemoveRows();
}
