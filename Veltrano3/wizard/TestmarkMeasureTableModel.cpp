/*
 * Keeps the distances measured per square as a grid of optional numbers and mirrors it as text in
 * a controller variable. resetRows() sizes the grid from the controller's count, fromText() fills
 * it and toText() turns it back into lines such as +H3=value. Cell edits through setData() and
 * whole texts through fromText() both end in writeToController(), which sends the complete text
 * unless the variable already holds it. m_writeOperation marks a write still under way; the signal
 * connected in setController() clears it. problemOfText() checks a text against the present rows
 * and changes nothing, so the rows must be built first.
 */
#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/wizard/MeasureValueText.h"

#include <QFontMetrics>
#include <QLocale>
#include <QSize>

#include <array>
#include <cmath>

namespace {

const char* const kRowCountNode = "dev.dist_xy.mrk_sqr";
const char* const kTableNode = "dev.dist_xy.m_rt8.tbl";

// Column order +X, +Y, -X, -Y, +H, +W, -H, -W.
constexpr std::array<C2DTestmarkMeasureTableModel::ESegmentType, 8> kColumns = {
    C2DTestmarkMeasureTableModel::ST_PLUS_X,  C2DTestmarkMeasureTableModel::ST_PLUS_Y,
    C2DTestmarkMeasureTableModel::ST_MINUS_X, C2DTestmarkMeasureTableModel::ST_MINUS_Y,
    C2DTestmarkMeasureTableModel::ST_PLUS_H,  C2DTestmarkMeasureTableModel::ST_PLUS_W,
    C2DTestmarkMeasureTableModel::ST_MINUS_H, C2DTestmarkMeasureTableModel::ST_MINUS_W};

} // namespace

C2DTestmarkMeasureTableModel::C2DTestmarkMeasureTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int C2DTestmarkMeasureTableModel::rowCount(const QModelIndex& parent) const
{
    // Without a controller the table reads as empty even if m_rows still holds cells; data() and
    // setData() test against rowCount() and refuse those cells too. A valid parent gives 0 because
    // cells have no children.
    if (parent.isValid() || !m_controller)
        return 0;
    return m_rows.size();
}

int C2DTestmarkMeasureTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QModelIndex C2DTestmarkMeasureTableModel::index(int row, int column, const QModelIndex& /*parent*/) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex C2DTestmarkMeasureTableModel::parent(const QModelIndex& /*child*/) const
{
    return QModelIndex();
}

QVariant C2DTestmarkMeasureTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columnCount)
        return QVariant();
    const CSegmentValue& cell = m_rows.at(index.row()).at(index.column());
    const bool has = cell.value.isValid();
    switch (role) {
    case Qt::DisplayRole:
        return has ? valueText(cell.value.toDouble()) : QString();
    case Qt::EditRole:
        // An empty cell opens its editor at 0. If the operator leaves it so, setData() gets 0 for
        // a cell without a value and takes it as no edit, so stepping through cells does not fill
        // them.
        return has ? cell.value : QVariant(0.0f);
    case Qt::ToolTipRole:
        return has ? QVariant() : QVariant(tr("No data entered yet."));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::SizeHintRole: {
        const QFont font = data(index, Qt::FontRole).value<QFont>();
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(data(index, Qt::DisplayRole).toString()) + 100, metrics.height());
    }
    default:
        return QVariant();
    }
}

bool C2DTestmarkMeasureTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= m_columnCount)
        return false;
    // The view's editor opens on every current cell and stores its value when
    // it closes: a cell that stays as it reads is no edit.
    const QVariant& current = m_rows.at(index.row()).at(index.column()).value;
    const double number = value.toDouble();
    // Two cases count as unchanged: 0 for an empty cell, and a number whose text equals that of
    // the stored one. A change too small to show in valueText() is dropped, yet returns true; 0
    // for a filled cell goes on and clears it.
    if (qFuzzyCompare(number, 0.0) ? !current.isValid()
                                   : current.isValid() && valueText(current.toDouble()) == valueText(number))
        return true;
    setValue(segmentForColumn(index.column()), index.row(), number);
    emit dataChanged(index, index, {});
    writeToController();
    return true;
}

Qt::ItemFlags C2DTestmarkMeasureTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant C2DTestmarkMeasureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    // Squares count from 1 here and in the text: row 0 has the header 1 and the keys +X1 to -W1.
    if (orientation == Qt::Vertical)
        return section + 1;
    static const QStringList headers = {tr("+X\nin mm"), tr("+Y\nin mm"), tr("-X\nin mm"), tr("-Y\nin mm"),
                                        tr("+H\nin mm"), tr("+W\nin mm"), tr("-H\nin mm"), tr("-W\nin mm")};
    return section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

void C2DTestmarkMeasureTableModel::setController(TLV_CAL::CAbstractSystemController* controller)
{
    beginResetModel();
    disconnect(m_writeFinished);
    // An operation id belongs to the controller that gave it, so one from the previous controller
    // must not be matched against the new one's signals.
    m_writeOperation = 0;
    m_controller = controller;
    if (m_controller)
        m_writeFinished = connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished, this,
                                  [this](uint operationId, bool) {
                                      if (operationId == m_writeOperation)
                                          m_writeOperation = 0;
                                  });
    endResetModel();
}

bool C2DTestmarkMeasureTableModel::hasValue(ESegmentType type, int row) const
{
    const int column = columnForSegment(type);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return false;
    return m_rows.at(row).at(column).value.isValid();
}

// Changes only the cell and the modified flag; setData() adds the signal to the views and the
// write to the controller. A row outside the table or a type without a column, such as ST_NONE,
// leaves both untouched.
void C2DTestmarkMeasureTableModel::setValue(ESegmentType type, int row, double value)
{
    const int column = columnForSegment(type);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    // Only an exact zero counts: entering 0 clears the cell.
    m_rows[row][column].value = qFuzzyCompare(value, 0.0) ? QVariant() : QVariant(value);
    m_modified = true;
}

// Drops the measured values and builds empty rows, as many as the controller's count says. The old
// rows go before the count is looked up, so a missing node or a count of 0 or less leaves an empty
// table. Without a controller nothing changes.
void C2DTestmarkMeasureTableModel::resetRows()
{
    if (!m_controller)
        return;
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    auto* count = qobject_cast<TLV_CAL::CIntVariableNode*>(m_controller->findExistingNode(kRowCountNode));
    if (!count)
        return;
    const int rows = count->getValue();
    if (rows <= 0)
        return;
    beginInsertRows(QModelIndex(), 0, rows - 1);
    for (int r = 0; r < rows; ++r) {
        QList<CSegmentValue> row;
        for (ESegmentType type : kColumns)
            row.append(CSegmentValue{type, QVariant()});
        m_rows.append(row);
    }
    endInsertRows();
}

QString C2DTestmarkMeasureTableModel::toText() const
{
    QString text = m_sectionName;
    for (int r = 0; r < m_rows.size(); ++r)
        for (const CSegmentValue& cell : m_rows.at(r))
            if (cell.value.isValid())
                text += QLatin1Char('\n') + segmentText(cell.type) + QString::number(r + 1) + QLatin1Char('=')
                        + valueText(cell.value.toDouble());
    return text;
}

// With a controller set, cells the text does not name end up empty; of two entries for one cell
// the later wins. Lines that fit no cell are passed over without a message, so problemOfText() has
// to run beforehand to report them.
void C2DTestmarkMeasureTableModel::fromText(const QString& text)
{
    resetRows();
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inSection = false;
    for (const QString& line : lines) {
        if (!inSection) {
            inSection = line.trimmed() == m_sectionName;
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() != 2)
            continue;
        const ESegmentType type = segmentFromText(parts.at(0).trimmed().left(2).toUpper());
        if (type == ST_NONE)
            continue;
        // For +x3=12.5 the key gives the type +X and the number 3, thus row 2. toInt() returns 0
        // where it finds no number, which makes the row -1 and drops the entry.
        const int row = parts.at(0).mid(2).toInt() - 1;
        if (row < 0 || row >= m_rows.size())
            continue;
        // Unlike an edit, a 0 read from the text stays a value.
        m_rows[row][columnForSegment(type)].value = QLocale::c().toDouble(parts.at(1).trimmed());
    }
    m_modified = true;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1), {});
    writeToController();
}

// Returns the first problem met and looks no further. Squares are compared with the rows now in
// the model, whereas fromText() takes their count anew from the controller.
QString C2DTestmarkMeasureTableModel::problemOfText(const QString& text) const
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int sectionLine = -1;
    for (int i = 0; i < lines.size() && sectionLine < 0; ++i)
        if (lines.at(i).trimmed() == m_sectionName)
            sectionLine = i;
    if (sectionLine < 0)
        return tr("The file holds no %1 section: it is not a pincushion measurement table.").arg(m_sectionName);
    for (int i = sectionLine + 1; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        // A later section is none of the table's.
        if (line.startsWith(QLatin1Char('[')))
            break;
        const int number = i + 1;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return tr("Line %1 (\"%2\") is not of the form +X1=12.345.").arg(number).arg(line.left(80));
        const QString key = line.left(equals).trimmed();
        const QString valueText = line.mid(equals + 1).trimmed();
        const ESegmentType type = segmentFromText(key.left(2).toUpper());
        // Tells a key without a number, such as +X, from one that says 0: the first is no distance
        // at all, the second a square outside the table.
        bool rowRead = false;
        const int row = key.mid(2).toInt(&rowRead);
        if (type == ST_NONE || !rowRead)
            return tr("Line %1 names \"%2\", which is no distance of the table (such as +X1 or -H3).")
                .arg(number)
                .arg(key.left(80));
        if (row < 1 || row > m_rows.size())
            return tr("Line %1 names square %2, but the test mark has %3 squares.")
                .arg(number)
                .arg(row)
                .arg(m_rows.size());
        if (valueText.isEmpty())
            return tr("Line %1 gives no value for %2.").arg(number).arg(key);
        bool read = false;
        const double value = QLocale::c().toDouble(valueText, &read);
        // The finite test has to come before the range test: a NaN compares false with any limit
        // and would pass there.
        if (!read || !std::isfinite(value))
            return tr("Line %1 gives %2 the value \"%3\", which is not a number.")
                .arg(number)
                .arg(key)
                .arg(valueText.left(80));
        if (std::abs(value) > MaximumValue)
            return tr("Line %1 gives %2 the value %3, outside the table's range of -%4 to %4 mm.")
                .arg(number)
                .arg(key)
                .arg(valueText.left(80))
                .arg(MaximumValue);
    }
    return QString();
}

// Goes through fromText(), so it also resizes the table, sets the modified flag and ends in a
// write. With no earlier write pending, that write is skipped if toText() gives back the very text
// the variable holds.
void C2DTestmarkMeasureTableModel::loadFromController()
{
    if (!m_controller)
        return;
    if (auto* node = qobject_cast<TLV_CAL::CStringVariableNode*>(m_controller->findExistingNode(kTableNode)))
        fromText(node->getValue());
}

void C2DTestmarkMeasureTableModel::writeToController()
{
    if (!m_controller)
        return;
    auto* node = qobject_cast<TLV_CAL::CStringVariableNode*>(m_controller->findExistingNode(kTableNode));
    if (!node)
        return;
    // Say the variable reads A, the table has sent B and is then edited back to A. While B is
    // pending the variable can still read A, and skipping the write would leave B in the
    // controller.
    const QString text = toText();
    // Until the last write has finished, the variable may still read the text
    // before it, which a newer text can equal: only then is an equal text sent.
    if (m_writeOperation == 0 && node->getValueAsString() == text)
        return;
    const uint operation = m_controller->setNodeValueAsString(node->getNodeHandle(), text);
    // Ids 0 and 1 are kept as no write pending. A newer id replaces the older one, so the end of
    // the older write no longer matches and the newer one stays pending.
    m_writeOperation = operation > 1 ? operation : 0;
}

// Enum values are not column numbers: ST_PLUS_Y is 3 but sits in column 1. Whatever kColumns does
// not hold gives -1, which must be ruled out before it is used as an index.
int C2DTestmarkMeasureTableModel::columnForSegment(int type)
{
    for (int column = 0; column < int(kColumns.size()); ++column)
        if (kColumns[column] == type && type != ST_NONE)
            return column;
    return -1;
}

C2DTestmarkMeasureTableModel::ESegmentType C2DTestmarkMeasureTableModel::segmentForColumn(int column)
{
    return column >= 0 && column < int(kColumns.size()) ? kColumns[column] : ST_NONE;
}

// These are the keys of the stored text, and segmentFromText() searches them. They stay
// untranslated, unlike the headers, so that a table reads the same in every language.
QString C2DTestmarkMeasureTableModel::segmentText(int type)
{
    switch (type) {
    case ST_PLUS_X: return QStringLiteral("+X");
    case ST_MINUS_X: return QStringLiteral("-X");
    case ST_PLUS_Y: return QStringLiteral("+Y");
    case ST_MINUS_Y: return QStringLiteral("-Y");
    case ST_PLUS_W: return QStringLiteral("+W");
    case ST_MINUS_W: return QStringLiteral("-W");
    case ST_PLUS_H: return QStringLiteral("+H");
    case ST_MINUS_H: return QStringLiteral("-H");
    default: return QString();
    }
}

C2DTestmarkMeasureTableModel::ESegmentType C2DTestmarkMeasureTableModel::segmentFromText(const QString& text)
{
    for (ESegmentType type : kColumns)
        if (segmentText(type) == text)
            return type;
    return ST_NONE;
}
