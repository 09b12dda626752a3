/*
 * Supplies the texts and fonts of a flat, read-only table with two columns per grid column, dx on
 * the even one and dy on the odd one. data() works out each cell from the dimension, the grid size
 * and the selected column; no cell is stored. The centre index and the spacing are derived values,
 * so setDimension() and setGridSize() renew them along with their source, and data() relies on
 * them being current.
 */
#include "Veltrano3/wizard/ImproveMeasureHeaderModel.h"

#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/wizard/ImproveGrid.h"

#include <QFont>
#include <QLocale>

CImproveMeasureHeaderModel::CImproveMeasureHeaderModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CImproveMeasureHeaderModel::getFixedRows() const
{
    return m_fixedRows;
}

void CImproveMeasureHeaderModel::setFixedRows(int rows)
{
    m_fixedRows = rows;
}

int CImproveMeasureHeaderModel::getSelectedColumn() const
{
    return m_selectedColumn;
}

void CImproveMeasureHeaderModel::setSelectedColumn(int column)
{
    m_selectedColumn = column;
}

int CImproveMeasureHeaderModel::getDimension() const
{
    return m_dimension;
}

void CImproveMeasureHeaderModel::setDimension(int dimension)
{
    // With at least 2 grid points, the division by dimension - 1 below cannot hit zero.
    if (dimension == m_dimension || !CImproveGrid::isValidDimension(dimension))
        return;
    beginResetModel();
    m_dimension = dimension;
    m_centre = (dimension - 1) / 2;
    m_spacing = m_gridSize / float(dimension - 1);
    endResetModel();
}

float CImproveMeasureHeaderModel::getGridSize() const
{
    return m_gridSize;
}

void CImproveMeasureHeaderModel::setGridSize(float gridSize)
{
    if (gridSize == m_gridSize)
        return;
    m_gridSize = gridSize;
    m_spacing = gridSize / float(m_dimension - 1);
    // Only the X texts in row 0 depend on the grid size.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(0, columnCount() - 1), {Qt::DisplayRole});
}

int CImproveMeasureHeaderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_fixedRows;
}

int CImproveMeasureHeaderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2 * m_dimension;
}

QModelIndex CImproveMeasureHeaderModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CImproveMeasureHeaderModel::parent(const QModelIndex& /*child*/) const
{
    return QModelIndex();
}

Qt::ItemFlags CImproveMeasureHeaderModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant CImproveMeasureHeaderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (index.row() == 0) {
            // Integer division gives both columns of a pair the same X. With the default 57 points
            // and 100 mm, columns 0 and 1 give (0 - 28) * 100/56 = -50, and columns 112 and 113
            // give +50.
            const float x = float(column / 2 - m_centre) * m_spacing;
            return QStringLiteral("X = %1 mm")
                .arg(TLV_Common::CMathUtil::doubleToString(double(x), 3, QLocale::c()));
        }
        return column % 2 == 0 ? QStringLiteral("dx") : QStringLiteral("dy");
    case Qt::FontRole: {
        QFont font;
        // The test for a negative column (no selection) is needed because -1 / 2 is 0 in C++,
        // which would make the first X cells bold.
        if (m_selectedColumn >= 0
            && ((index.row() == 0 && column / 2 == m_selectedColumn / 2)
                || (index.row() == 1 && column == m_selectedColumn)))
            font.setWeight(QFont::Bold);
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

QVariant CImproveMeasureHeaderModel::headerData(int /*section*/, Qt::Orientation /*orientation*/, int /*role*/) const
{
    return QVariant();
}
