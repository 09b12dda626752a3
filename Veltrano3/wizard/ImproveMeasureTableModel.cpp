/*
 * Shows and edits the grid of deltas as a table: each grid point takes two neighbouring columns,
 * dx then dy, below a number of fixed rows that carry no values. data() and setData() work
 * directly on m_grid, while the centre and the spacing behind the Y captions are derived from it,
 * so a change of dimension or grid size must be followed by updateDerived(). Changes that replace
 * the grid are enclosed in a model reset. The modified flag records edits and loads, and its
 * signal goes out only when the flag changes.
 */
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QLocale>

using TLV_Common::CMathUtil;

CImproveMeasureTableModel::CImproveMeasureTableModel(TLV_CAL::CAbstractSystemController* controller,
                                                     QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
{
    updateDerived();
}

// The division needs a dimension of at least 2. The grid's defaults of 57 points and 100 mm give
// centre 28 and spacing 100/56, about 1.786 mm.
void CImproveMeasureTableModel::updateDerived()
{
    const int dimension = m_grid.dimension();
    m_centre = (dimension - 1) / 2;
    m_spacing = m_grid.gridSize() / float(dimension - 1);
}

int CImproveMeasureTableModel::getFixedRows() const
{
    return m_fixedRows;
}

void CImproveMeasureTableModel::setFixedRows(int rows)
{
    m_fixedRows = rows;
}

int CImproveMeasureTableModel::getDimension() const
{
    return m_grid.dimension();
}

void CImproveMeasureTableModel::setDimension(int dimension)
{
    if (dimension == m_grid.dimension() || !CImproveGrid::isValidDimension(dimension))
        return;
    beginResetModel();
    m_grid.reset(dimension, m_grid.gridSize());
    updateDerived();
    setDataModified(false);
    endResetModel();
}

float CImproveMeasureTableModel::getGridSize() const
{
    return m_grid.gridSize();
}

void CImproveMeasureTableModel::setGridSize(float gridSize)
{
    // The deltas are lengths in mm that do not scale with the grid size, so they are kept and only
    // the spacing is renewed.
    if (gridSize == m_grid.gridSize())
        return;
    m_grid.setGridSize(gridSize);
    updateDerived();
}

int CImproveMeasureTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.dimension() + m_fixedRows;
}

int CImproveMeasureTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2 * m_grid.dimension();
}

QModelIndex CImproveMeasureTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CImproveMeasureTableModel::parent(const QModelIndex& /*child*/) const
{
    return QModelIndex();
}

Qt::ItemFlags CImproveMeasureTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant CImproveMeasureTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed rows hold no deltas; without this test the row offset below would turn negative.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || index.row() < m_fixedRows)
        return QVariant();
    const int dimension = m_grid.dimension();
    // Table rows and stored deltas both run from the top grid row down, so no flip is needed. With
    // dimension 57 and 2 fixed rows, row 3, column 5 gives (3 - 2) * 57 + 5 / 2 = 59, and the odd
    // column picks dy.
    const CImproveGridDelta& delta =
        m_grid.deltas().at((index.row() - m_fixedRows) * dimension + index.column() / 2);
    const float value = index.column() % 2 == 0 ? delta.dx : delta.dy;
    if (role == Qt::EditRole)
        return value;
    return CMathUtil::doubleToString(double(value), 6, QLocale::c());
}

QVariant CImproveMeasureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Vertical || role != Qt::DisplayRole || section < m_fixedRows)
        return QVariant();
    // Y falls from top to bottom. With the grid's defaults and 2 fixed rows, section 2 gives 28 *
    // 100/56 = 50 and section 58 gives (28 - 56) * 100/56 = -50.
    const float y = float(m_centre - (section - m_fixedRows)) * m_spacing;
    return QStringLiteral("Y = %1 mm").arg(CMathUtil::doubleToString(double(y), 3, QLocale::c()));
}

bool CImproveMeasureTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() < m_fixedRows || index.row() >= rowCount()
        || index.column() >= columnCount())
        return false;
    const int dimension = m_grid.dimension();
    // The non-const access detaches the vector's shared data, so a copy of the grid that a worker
    // is writing keeps its old values.
    CImproveGridDelta& delta = m_grid.deltas()[(index.row() - m_fixedRows) * dimension + index.column() / 2];
    float& stored = index.column() % 2 == 0 ? delta.dx : delta.dy;
    const float entered = value.toFloat();
    // An unchanged value is refused, so closing an editor without a change does not mark the data
    // as modified.
    if (!CMathUtil::isNotEqual(entered, stored))
        return false;
    stored = entered;
    setDataModified(true);
    emit dataChanged(index, index);
    return true;
}

bool CImproveMeasureTableModel::isDataModified() const
{
    return m_dataModified;
}

void CImproveMeasureTableModel::setDataModified(bool modified)
{
    if (modified == m_dataModified)
        return;
    m_dataModified = modified;
    emit dataModifiedChanged();
}

void CImproveMeasureTableModel::resetGrid()
{
    beginResetModel();
    m_grid.reset(m_grid.dimension(), m_grid.gridSize());
    updateDerived();
    setDataModified(false);
    endResetModel();
}

// The method name serves both for the place, such as
// CImproveMeasureTableModel::importDataFromCsvFile(), and as the OPERATION entry. The REMEDY pair
// is left out when there is none.
void CImproveMeasureTableModel::reportFailure(const QString& method, const QString& cause, const QString& remedy)
{
    const QString place = QStringLiteral("CImproveMeasureTableModel::") + method + QStringLiteral("()");
    if (remedy.isEmpty())
        CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, m_controller.data(), place,
                                                           QStringLiteral("OPERATION"), method,
                                                           QStringLiteral("CAUSE"), cause);
    else
        CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, m_controller.data(), place,
                                                           QStringLiteral("OPERATION"), method,
                                                           QStringLiteral("CAUSE"), cause,
                                                           QStringLiteral("REMEDY"), remedy);
}

void CImproveMeasureTableModel::reportFileFailure(const QString& method, const QString& path, const QString& cause)
{
    reportFailure(method, tr("The file %1 could not be used: %2").arg(path, cause));
}

bool CImproveMeasureTableModel::saveDataToZedFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The text is built once, so that the logged text and the bytes handed to saveFile() are the
    // same; noquote() keeps its line breaks readable.
    const QByteArray text = m_grid.toZedText();
    qDebug().noquote() << text;
    QString error;
    if (CImproveGrid::saveFile(path, text, false, &error))
        return true;
    reportFileFailure(QStringLiteral("saveDataToZedFile"), path, error);
    return false;
}

bool CImproveMeasureTableModel::exportDataToCsvFile(const QString& path, bool reverse)
{
    if (path.isEmpty())
        return false;
    QString error;
    if (m_grid.saveCsvFile(path, reverse, &error))
        return true;
    reportFileFailure(QStringLiteral("exportDataToCsvFile"), path, error);
    return false;
}

bool CImproveMeasureTableModel::loadDataFromZedFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    setDataModified(true);
    // Read into a separate grid, so that a file that cannot be read leaves the shown one in place
    // and causes no model reset.
    CImproveGrid grid;
    QString cause;
    if (CImproveGrid::readZedFile(path, grid, &cause) != CImproveGrid::EReadResult::Read) {
        reportFileFailure(QStringLiteral("loadDataFromZedFile"), path, cause);
        return false;
    }
    beginResetModel();
    m_grid = std::move(grid);
    // The file may bring another dimension or grid size, so the derived values must be renewed
    // before endResetModel() makes the views read again.
    updateDerived();
    endResetModel();
    return true;
}

bool CImproveMeasureTableModel::importDataFromCsvFile(const QString& path, bool reverse)
{
    if (path.isEmpty())
        return false;
    setDataModified(true);
    CImproveGrid grid;
    QString cause;
    const QString method = QStringLiteral("importDataFromCsvFile");
    // The two cases with a remedy tell the operator which line to add to the file; the other
    // failures pass on the reader's cause. Without a default label the compiler can warn about an
    // enumerator that is not handled.
    switch (CImproveGrid::readCsvFile(path, reverse, grid, &cause)) {
    case CImproveGrid::EReadResult::Read:
        break;
    case CImproveGrid::EReadResult::NoDimension:
        reportFailure(method, QStringLiteral("The dimension could not be read from the file."),
                      QStringLiteral("Edit the file and add a line of the form \"dimension=n\", where n has to be "
                                     "the dimension of the grid."));
        return false;
    case CImproveGrid::EReadResult::NoGridSize:
        reportFailure(method, QStringLiteral("The grid size could not be read from the file."),
                      QStringLiteral("Edit the file and add a line of the form \"gridsize=111.685\", where the "
                                     "float number has to be the real size of the grid in mm."));
        return false;
    case CImproveGrid::EReadResult::Unreadable:
    case CImproveGrid::EReadResult::Refused:
        reportFileFailure(method, path, cause);
        return false;
    }
    // A reset is used rather than dataChanged(), because rowCount() and columnCount() follow the
    // dimension of the new grid.
    beginResetModel();
    m_grid = std::move(grid);
    updateDerived();
    endResetModel();
    return true;
}
