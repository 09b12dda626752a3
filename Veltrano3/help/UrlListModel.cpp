/*
 * Presents the bookmarks as a flat, editable list that can be sorted and dragged. Views read
 * titles, tooltips or whole pairs by role, while setData() replaces a whole pair. Each change of
 * the list is framed by the matching begin/end or layout signals, or followed by dataChanged, so
 * that attached views stay in step.
 */
#include "Veltrano3/help/UrlListModel.h"

#include <algorithm>
#include <utility>

CUrlListModel::CUrlListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    registerTitleUrlPairType();
}

void CUrlListModel::setList(const QList<tTitleUrlPair>& list)
{
    beginResetModel();
    m_list = list;
    endResetModel();
}

bool CUrlListModel::isListRow(const QModelIndex& index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < m_list.size();
}

// Any column but 0 and any row outside the list gives an invalid index, as does an invalid
// starting index.
QModelIndex CUrlListModel::sibling(int row, int column, const QModelIndex& index) const
{
    if (!index.isValid() || column != 0 || row < 0 || row >= m_list.size())
        return QModelIndex();
    return this->index(row, 0);
}

int CUrlListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a bookmark, and bookmarks have no children.
    return parent.isValid() ? 0 : m_list.size();
}

QVariant CUrlListModel::data(const QModelIndex& index, int role) const
{
    if (!isListRow(index))
        return QVariant();
    const tTitleUrlPair& pair = m_list.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return pair.first;
    case Qt::ToolTipRole:
        return pair.second;
    case Qt::UserRole:
        // The whole pair, in the form that setData() takes.
        return QVariant::fromValue(pair);
    default:
        return QVariant();
    }
}

bool CUrlListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isListRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Anything that is not a pair empties the row.
    m_list[index.row()] = value.canConvert<tTitleUrlPair>() ? value.value<tTitleUrlPair>() : tTitleUrlPair();
    emit dataChanged(index, index, {role});
    return true;
}

Qt::DropActions CUrlListModel::supportedDropActions() const
{
    // The base class offers copying only; moving is added for dragging rows.
    return QAbstractListModel::supportedDropActions() | Qt::MoveAction;
}

bool CUrlListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the count is allowed and appends: with 3 rows, 3 is accepted and 4 refused.
    if (count < 1 || row < 0 || row > rowCount(parent))
        return false;
    // The last row is inclusive: 3 rows inserted at 2 are announced as 2 to 4.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_list.insert(row, tTitleUrlPair());
    endInsertRows();
    return true;
}

bool CUrlListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count < 1 || row < 0 || row + count > rowCount(parent))
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // The same position each time, because the followers move up: row 1 with count 2 removes the
    // old rows 1 and 2.
    for (int i = 0; i < count; ++i)
        m_list.removeAt(row);
    endRemoveRows();
    return true;
}

Qt::ItemFlags CUrlListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    if (index.isValid())
        return base | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // The invalid index stands for the space outside the rows; accepting drops there lets an entry
    // land between others.
    return base | Qt::ItemIsDropEnabled;
}

// Sorts by title, case-sensitively, whatever the column. Equal titles keep their order in both
// directions, since descending swaps the operands instead of reversing the result.
void CUrlListModel::sort(int, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<std::pair<tTitleUrlPair, int>> rows;
    for (int i = 0; i < m_list.size(); ++i)
        rows.append({m_list.at(i), i});
    std::stable_sort(rows.begin(), rows.end(), [order](const auto& a, const auto& b) {
        return order == Qt::AscendingOrder ? a.first.first < b.first.first : b.first.first < a.first.first;
    });
    // Maps old rows to new ones: C, A, B sorted ascending gives 2, 0, 1.
    QVector<int> newRowOf(m_list.size());
    for (int i = 0; i < rows.size(); ++i) {
        m_list[i] = rows.at(i).first;
        newRowOf[rows.at(i).second] = i;
    }
    // Persistent indexes move along with their bookmarks, so a selection stays on the same entry.
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from)
        to.append(index.row() < newRowOf.size() ? this->index(newRowOf.at(index.row()), 0) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
