#include "QorWidgets/lut/LutModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>

namespace {

QString sectionText(const QString& title, int section)
{
    const QString percent = QString::number(section / 63.0 * 100.0, 'f', 2) + QStringLiteral(" %");
    return section == 0 ? title + QLatin1Char('\n') + percent : percent;
}

// Linear fill between two end values, integer steps as the controller expects.
template <typename Cell>
void fillLinear(int from, int to, Cell cell)
{
    if (to - from < 2)
        return;
    const int g = cell(from);
    const int h = cell(to);
    const int step = (qMax(g, h) - qMin(g, h)) / (to - from);
    for (int k = 1; k < to - from; ++k)
        cell(from + k) = quint16(h >= g ? g + step * k : g - step * k);
}

} // namespace

CLutModel::CLutModel()
{
    connect(this, &CLutModel::moduloChanged, this, &CLutModel::announceAll);
    reloadFromController();
}

int CLutModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Size; }

int CLutModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Size; }

QVariant CLutModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Size || index.column() >= Size)
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const bool highlighted = row == m_currentElement.row() || column == m_currentElement.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(percentage(row, column), 'f', 2);
    case Qt::EditRole:
        return percentage(row, column);
    case Qt::ToolTipRole:
        return QString::number(value(row, column));
    case Qt::FontRole:
        if (highlighted) {
            QFont font;
            font.setWeight(75);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return isEditable(row, column) ? QVariant() : QVariant(QBrush(QColor(192, 192, 192)));
    case Qt::ForegroundRole:
        return highlighted ? QVariant(QColor(Qt::darkBlue)) : QVariant();
    default:
        return QVariant();
    }
}

bool CLutModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!index.isValid() || index.row() >= Size || index.column() >= Size)
        return false;
    bool ok = false;
    const double percent = value.toDouble(&ok);
    // Outside 0..100 the 16-bit value would wrap around.
    if (!ok || percent < 0.0 || percent > 100.0)
        return false;
    cell(index.row(), index.column()) = quint16(percent / 100.0 * 65535.0);
    emit dataChanged(index, index);
    emit currentElementChanged(index);
    return true;
}

QVariant CLutModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    return sectionText(orientation == Qt::Horizontal ? tr("Power") : tr("Speed"), section);
}

Qt::ItemFlags CLutModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    if (isEditable(index.row(), index.column()))
        return base | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return base & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

bool CLutModel::isGridIndex(int index) const
{
    return index == 0 || index == Size - 1 || (m_gridStep > 0 && index % m_gridStep == 0);
}

bool CLutModel::isEditable(int row, int column) const { return isGridIndex(row) && isGridIndex(column); }

void CLutModel::setCurrentElement(int row, int column)
{
    m_currentElement = index(row, column);
    announceAll();
}

void CLutModel::announceAll() { emit dataChanged(index(0, 0), index(Size - 1, Size - 1)); }

void CLutModel::loadDefaultValues()
{
    for (int row = 0; row < Size; ++row)
        for (int column = 0; column < Size; ++column)
            cell(row, column) = quint16(column * 65535 / 63);
    announceAll();
}

QString CLutModel::nodeValueText(HController hc, const QString& path)
{
    if (hc == -1 || path.isEmpty())
        return QString();
    const HNodeObject node = GetNodeFromCache(hc, path.toLocal8Bit().constData());
    if (node == -1)
        return QString();
    TLV_NODEINFO* info = GetNodeInfoExt(hc, node, TLV_NODEINFO_VALUE);
    if (!info)
        return QString();
    const QString text = info->value ? QString::fromUtf8(info->value) : QString();
    DestroyNodeInfo(info);
    return text;
}

void CLutModel::reloadFromController()
{
    const QString text = nodeValueText(m_controllerHandle, m_nodeName);
    if (text.isEmpty()) {
        loadDefaultValues();
        return;
    }
    try {
        fromText(text);
    } catch (const CLutFormatError&) {
        loadDefaultValues();
    }
}

void CLutModel::commitToController()
{
    if (m_controllerHandle == -1)
        return;
    const HNodeObject node = GetNodeFromCache(m_controllerHandle, m_nodeName.toLocal8Bit().constData());
    if (node == -1)
        return;
    SetNodeValueString(m_controllerHandle, node, toText().toLocal8Bit().constData());
    WriteNode(m_controllerHandle, node);
}

QString CLutModel::toText() const
{
    QString text;
    text.reserve(Size * Size * 6);
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            if (column > 0)
                text += m_separator;
            text += QString::number(value(row, column));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void CLutModel::fromText(const QString& text)
{
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    if (lines.size() != Size)
        throw CLutFormatError("a look-up table needs 64 lines");
    std::array<quint16, Size * Size> table{};
    for (int row = 0; row < Size; ++row) {
        const QStringList parts = lines[row].split(m_separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (parts.size() != Size)
            throw CLutFormatError("a look-up table line needs 64 values");
        for (int column = 0; column < Size; ++column) {
            const QString& part = parts[column];
            bool digits = !part.isEmpty() && part.size() <= 5;
            for (const QChar ch : part)
                digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            const uint number = digits ? part.toUInt() : 65536u;
            if (number > 65535u)
                throw CLutFormatError("a look-up table value must be a number from 0 to 65535");
            table[std::size_t(row * Size + column)] = quint16(number);
        }
    }
    m_table = table;
    announceAll();
}

int CLutModel::previousGridIndex(int index) const
{
    for (int i = index - 1; i >= 0; --i)
        if (isGridIndex(i))
            return i;
    return -1;
}

int CLutModel::nextGridIndex(int index) const
{
    for (int i = index + 1; i < Size; ++i)
        if (isGridIndex(i))
            return i;
    return -1;
}

void CLutModel::fillRow(int row, int from, int to)
{
    fillLinear(from, to, [&](int column) -> quint16& { return cell(row, column); });
    if (m_announce && to - from >= 2)
        emit dataChanged(index(row, from), index(row, to));
}

void CLutModel::fillColumn(int column, int from, int to)
{
    fillLinear(from, to, [&](int row) -> quint16& { return cell(row, column); });
    if (m_announce && to - from >= 2)
        emit dataChanged(index(from, column), index(to, column));
}

void CLutModel::interpolateAround(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= Size || index.column() >= Size)
        return;
    const int r = index.row();
    const int c = index.column();
    const int left = isGridIndex(r) ? previousGridIndex(c) : -1;
    const int right = isGridIndex(r) ? nextGridIndex(c) : -1;
    const int up = isGridIndex(c) ? previousGridIndex(r) : -1;
    const int down = isGridIndex(c) ? nextGridIndex(r) : -1;
    if (left != -1)
        fillRow(r, left, c);
    if (right != -1)
        fillRow(r, c, right);
    if (up != -1)
        fillColumn(c, up, r);
    if (down != -1)
        fillColumn(c, r, down);
    const auto fillRows = [&](int first, int last) {
        for (int j = first; j <= last; ++j) {
            if (left != -1)
                fillRow(j, left, c);
            if (right != -1)
                fillRow(j, c, right);
        }
    };
    if (up != -1)
        fillRows(up, r - 1);
    if (down != -1)
        fillRows(r, down - 1);
}

void CLutModel::interpolateAll()
{
    m_announce = false;
    for (int row = 0; row < Size; ++row)
        for (int column = 0; column < Size; ++column)
            if (isEditable(row, column))
                interpolateAround(index(row, column));
    m_announce = true;
    announceAll();
}
